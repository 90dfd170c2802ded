// The number of simulation candidates on the command line: digits alone, at least 1 and at most the bound, so
// that a mistyped count ends at once instead of starting a run of days.
#include "Utilities/CommandLineParser/CommandLineParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GlobalConfiguration/GlobalConfiguration.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace utilities {
namespace {

class CommandLineParserTest : public ::testing::Test {
 protected:
  void TearDown() override { GlobalConfiguration::Instance()->set_simulation_candidates(1); }

  static void ParseSimulation(const std::string& count) {
    const std::vector<const char*> argv = {"korvel", "-s", count.c_str()};
    CommandLineParser parser;
    parser.Parse(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(RunMode::kSimulation, parser.run_mode());
  }
};

TEST_F(CommandLineParserTest, SimulationCandidatesUpToTheBound) {
  EXPECT_EQ(100000u, GlobalConfiguration::kMaxSimulationCandidates);
  const std::vector<std::pair<std::string, int>> accepted = {{"100000", 100000}, {"3", 3}, {"1", 1}, {"007", 7}};
  for (const auto& count : accepted) {
    ParseSimulation(count.first);
    EXPECT_EQ(count.second, GlobalConfiguration::Instance()->simulation_candidates()) << count.first;
  }

  for (const std::string count : {"100001", "100000000", "4294967295"}) {
    try {
      ParseSimulation(count);
      ADD_FAILURE() << "no error for " << count;
    } catch (const FatalError& error) {
      EXPECT_EQ(
          "The number of simulation candidates (-s " + count + ") is more than 100000, the most that one run simulates",
          std::string(error.what()));
    }
  }
}

// Refused in the library's words on a value it cannot read, with the values -s takes: a sign (-4294967295 would
// read as the unsigned 1, and a signed count is no count), no candidate at all, or no whole number.
TEST_F(CommandLineParserTest, ASimulationCountThatIsNoPositiveWholeNumberIsAnInvalidValue) {
  const std::string takes =
      ": -s takes the number of simulation candidates, a whole number from 1 to 100000 written in digits alone";
  for (const std::string count : {"-1", "-4294967295", "+3", "+0", "0", "00", "4294967296", "1.5", "three", " 3", ""}) {
    try {
      ParseSimulation(count);
      ADD_FAILURE() << "no error for " << count;
    } catch (const FatalError& error) {
      // The library names no argument that is empty.
      const std::string argument = count.empty() ? "" : "('" + count + "') ";
      EXPECT_EQ("the argument " + argument + "for option '--simulation' is invalid" + takes, std::string(error.what()));
    }
  }
}

// Any other option's value that the library cannot read, or an option without its value, ends the run as an error.
TEST_F(CommandLineParserTest, AnOptionsValueTheLibraryCannotReadIsAnError) {
  const std::vector<std::pair<std::vector<const char*>, std::string>> cases = {
      {{"korvel", "-r", "-g", "abc"},
       "the argument ('abc') for option '--seed' is invalid: -g takes the random number seed, a whole number"},
      {{"korvel", "-r", "-c"},
       "the required argument for option '--config' is missing: -c takes the name of the configuration file"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.second);
    CommandLineParser parser;
    try {
      parser.Parse(static_cast<int>(test.first.size()), test.first.data());
      ADD_FAILURE() << "no error";
    } catch (const FatalError& error) {
      EXPECT_EQ(test.second, std::string(error.what()));
    }
  }
}

}  // namespace
}  // namespace utilities
}  // namespace korvel
