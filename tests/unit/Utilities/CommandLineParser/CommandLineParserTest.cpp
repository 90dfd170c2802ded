// The number of simulation candidates on the command line: digits alone, at least 1 and at most the bound, so
// that a mistyped count ends at once instead of starting a run of days.
#include "Utilities/CommandLineParser/CommandLineParser.h"

#include <gtest/gtest.h>

#include <boost/program_options/errors.hpp>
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

// Refused as the library refuses a value it cannot read: a sign (-4294967295 would read as the unsigned 1, and a
// signed count is no count), no candidate at all, or no whole number.
TEST_F(CommandLineParserTest, ASimulationCountThatIsNoPositiveWholeNumberIsAnInvalidValue) {
  for (const std::string count : {"-1", "-4294967295", "+3", "+0", "0", "00", "4294967296", "1.5", "three", " 3", ""}) {
    try {
      ParseSimulation(count);
      ADD_FAILURE() << "no error for " << count;
    } catch (const boost::program_options::invalid_option_value& error) {
      // The library names no argument that is empty.
      const std::string argument = count.empty() ? "" : "('" + count + "') ";
      EXPECT_EQ("the argument " + argument + "for option '--simulation' is invalid", std::string(error.what()));
    }
  }
}

}  // namespace
}  // namespace utilities
}  // namespace korvel
