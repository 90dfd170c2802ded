// The standard header's opening lines and its elapsed-time closing lines.
#include "Reports/Children/StandardHeader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "Doubles/TestReport.h"
#include "GlobalConfiguration/GlobalConfiguration.h"
#include "Utilities/VersionStamp.h"

namespace korvel {
namespace {

using testsupport::CapturedStandardOutput;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

TEST(StandardHeader, ElapsedTimeValueAndUnit) {
  struct Case {
    double seconds;
    const char* expected;
  };
  // By hand: 150 s = 2.5 min; 3601 s = 1.000278 h, shown with 4 significant digits as 1;
  // 5400 s = 1.5 h; 3599 s = 59.98333 min, shown with 5 significant digits.
  const Case cases[] = {
      {0, "1 second"},   {1, "1 second"},      {45, "45 seconds"},       {59, "59 seconds"},
      {60, "1 minute"},  {150, "2.5 minutes"}, {3599, "59.983 minutes"}, {3600, "1 hour"},
      {3601, "1 hours"}, {5400, "1.5 hours"},  {7200, "2 hours"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    reports::StandardHeader::WriteElapsedTime(out, c.seconds);
    EXPECT_EQ(std::string("Total elapsed time: ") + c.expected + "\nCompleted\n", out.str()) << c.seconds << " s";
  }
}

// The closing lines give the whole seconds from the header's construction to its end, however long a loaded machine
// takes between the two: right after the start that is "1 second" (0 and 1 alike, above).
TEST(StandardHeader, FinaliseWritesTheSecondsSinceTheStart) {
  const std::time_t before = std::time(nullptr);
  reports::StandardHeader header;
  std::streamsize precision = std::cout.precision();
  std::string text;
  {
    CapturedStandardOutput output;
    header.Finalise();
    text = output.text();
  }
  const std::time_t after = std::time(nullptr);
  std::cout.precision(precision);
  std::vector<std::string> possible;
  for (std::time_t seconds = 0; seconds <= after - before; ++seconds) {
    std::ostringstream out;
    reports::StandardHeader::WriteElapsedTime(out, static_cast<double>(seconds));
    possible.push_back(out.str());
  }
  EXPECT_NE(possible.end(), std::find(possible.begin(), possible.end(), text)) << text;
}

// Sets environment variables for one test and puts the old values back.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_value_ = old != nullptr;
    if (had_value_) old_value_ = old;
    if (value == nullptr)
      unsetenv(name);
    else
      setenv(name, value, 1);
  }
  ~ScopedVariable() {
    if (had_value_)
      setenv(name_.c_str(), old_value_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  bool had_value_ = false;
  std::string old_value_;
};

// The opening lines of a header prepared with these arguments and environment variables.
std::vector<std::string> OpeningLines(const std::vector<std::string>& call, const char* machine_name,
                                      const char* user_name, const char* system_name) {
  ScopedVariable machine("COMPUTERNAME", machine_name);
  ScopedVariable user("USERNAME", user_name);
  ScopedVariable os("OS", system_name);
  std::vector<std::string>& arguments = GlobalConfiguration::Instance()->command_line_parameters();
  std::vector<std::string> saved_arguments = arguments;
  arguments = call;
  reports::StandardHeader header;
  std::string text;
  {
    CapturedStandardOutput output;
    header.Prepare();
    text = output.text();
  }
  arguments = saved_arguments;
  EXPECT_FALSE(header.ready_for_writing());
  return Lines(text);
}

TEST(StandardHeader, OpeningLines) {
  std::vector<std::string> lines = OpeningLines({"./korvel", "-r", "-c", "model.txt"}, "boat", "skipper", "Harbour_NT");
  ASSERT_EQ(7u, lines.size());
  EXPECT_EQ("Korvel", lines[0]);
  EXPECT_EQ("Call: ./korvel -r -c model.txt ", lines[1]);
  EXPECT_EQ(0u, lines[2].find("Date: "));
  EXPECT_GT(lines[2].size(), std::string("Date: ").size());
  EXPECT_EQ("Version: " + utilities::VersionStamp(), lines[3]);
  EXPECT_EQ(0u, lines[4].find("Copyright"));
  EXPECT_EQ("Environment: machine:boat, user:skipper, os:Harbour_NT, pid:" + std::to_string(getpid()), lines[5]);
  EXPECT_EQ("", lines[6]);
}

// Arguments and variables that hold line breaks or other control characters stay on their own lines, escaped, so
// that no report's opening can be put into the output through them.
TEST(StandardHeader, ControlCharactersOfTheCallAndTheEnvironmentAreEscaped) {
  std::vector<std::string> lines =
      OpeningLines({"./korvel", "-r", "-c", "model\n*end.txt"}, "bo\x1b[2Jat",
                   "x\n[estimate_values]\nprocess[recruitment].r0\n1\n*end", "Harbour\r\tNT");
  ASSERT_EQ(7u, lines.size());
  EXPECT_EQ("Call: ./korvel -r -c model\\n*end.txt ", lines[1]);
  EXPECT_EQ(
      "Environment: machine:bo\\x1b[2Jat, user:x\\n[estimate_values]\\nprocess[recruitment].r0\\n1\\n*end, "
      "os:Harbour\\r\\tNT, pid:" +
          std::to_string(getpid()),
      lines[5]);
}

}  // namespace
}  // namespace korvel
