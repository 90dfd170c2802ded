/*
 * Tests the logging macros and helpers. LOG_FATAL and LOG_CODE_ERROR throw a FatalError whose
 * what() is the message and whose block() is the framed report with its Source and Error lines.
 * LOG_WARNING prints to standard output and returns. LOG_INFO and LOG_TRACE print only while the
 * global "debug" value is "Y". The tests also cover escaping of control characters, error
 * contexts, lines from two threads, failed output and SourceName.
 */
#include "Utilities/Logging/Logging.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "GlobalConfiguration/GlobalConfiguration.h"

namespace korvel {
namespace utilities {
namespace {

class LoggingTest : public testing::Test {
 protected:
  // The configuration is one process-wide instance, so resetting "debug" keeps a test that
  // switched it on from printing debug lines in later tests.
  void TearDown() override { GlobalConfiguration::Instance()->set_global_value("debug", "f"); }
};

TEST_F(LoggingTest, ErrorBlock) {
  try {
    LOG_FATAL() << "At line 3 of a.txt: bad value " << 5;
    // Reached only if no throw happened. The expected "bad value 5" shows that the throw comes
    // only after every streamed operand has been added.
    FAIL();
  } catch (const FatalError& error) {
    EXPECT_EQ(std::string(error.what()), "At line 3 of a.txt: bad value 5");
    std::string block = error.block();
    // rfind with start position 0 can only match at 0, so this checks that the block begins with
    // the three blank lines and the heading.
    EXPECT_EQ(block.rfind("\n\n\n[ERROR] - An error has been encountered that prevents the program from continuing\n"
                          "Source: ",
                          0),
              0u)
        << block;
    // The line number changes as the file is edited, so only the part before it is matched.
    EXPECT_NE(block.find("LoggingTest:TestBody (Line: "), std::string::npos) << block;
    EXPECT_NE(block.find(")\nError: At line 3 of a.txt: bad value 5"), std::string::npos);
  }
}

// Configuration text that a message quotes may hold any byte; its control characters are written as escapes, while
// the message's own line breaks stay.
TEST_F(LoggingTest, ControlCharactersOfAMessageAreEscaped) {
  try {
    // The explicit length of 12 (3 + 1 + 3 + 1 + 4 bytes) keeps the NUL byte and everything after
    // it. Built from the literal alone, the string would stop at "foo".
    LOG_FATAL() << "Parameter '" << std::string("foo\0bar\x1b[31m", 12) << "' is not supported\nThe keywords are";
    FAIL();
  } catch (const FatalError& error) {
    EXPECT_EQ(std::string(error.what()), "Parameter 'foo\\x00bar\\x1b[31m' is not supported\nThe keywords are");
    EXPECT_NE(error.block().find("\nError: Parameter 'foo\\x00bar\\x1b[31m' is not supported\nThe keywords are"),
              std::string::npos)
        << error.block();
  }
}

// An error within a context ends with where it arose, the innermost context's; outside every context with nothing.
TEST_F(LoggingTest, AnErrorEndsWithTheContextItAroseIn) {
  // Returns the error text, or an empty string if nothing was thrown.
  auto message = [] {
    try {
      LOG_FATAL() << "bad";
    } catch (const FatalError& error) {
      return std::string(error.what());
    }
    return std::string();
  };
  {
    const logging::ErrorContext outer("point 1 of 3 of the profile p");
    {
      const logging::ErrorContext inner("point 2 of 3 of the profile p");
      EXPECT_EQ("bad\nThe error arose at point 2 of 3 of the profile p", message());
    }
    EXPECT_EQ("bad\nThe error arose at point 1 of 3 of the profile p", message());
  }
  // Once both contexts are destroyed, no "arose at" line is added.
  EXPECT_EQ("bad", message());
}

TEST_F(LoggingTest, CodingErrorBlock) {
  try {
    LOG_CODE_ERROR() << "broken";
    FAIL();
  } catch (const FatalError& error) {
    EXPECT_EQ(error.block().rfind(
                  "\n\n\n[ERROR] - A coding error has been encountered that prevents the program from continuing\n"
                  "[ERROR] - This error requires developer intervention to correct. Please contact a developer\n"
                  "Source: ",
                  0),
              0u);
    EXPECT_NE(error.block().find("Error: broken"), std::string::npos);
  }
}

TEST_F(LoggingTest, WarningGoesOnWithoutLeadingLines) {
  // Stdout is redirected so that the warning's text can be read back, which also shows that the
  // warning did not throw.
  testing::internal::CaptureStdout();
  LOG_WARNING() << "rescaled";
  std::string output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(output.rfind("[WARNING]\nSource: ", 0), 0u) << output;
  EXPECT_NE(output.find(")\nWarning: rescaled\n"), std::string::npos) << output;
}

TEST_F(LoggingTest, DebugLinesOnlyInDebugMode) {
  testing::internal::CaptureStdout();
  LOG_INFO() << "hidden";
  // A trace takes no message and prints its own "--> Trace: " line when debug is on.
  LOG_TRACE();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  GlobalConfiguration::Instance()->set_global_value("debug", "Y");
  testing::internal::CaptureStdout();
  LOG_INFO() << "shown";
  LOG_TRACE();
  std::string output = testing::internal::GetCapturedStdout();
  EXPECT_NE(output.find("LoggingTest:TestBody:"), std::string::npos) << output;
  EXPECT_EQ(output.rfind("[I] ", 0), 0u) << output;
  EXPECT_NE(output.find(" = shown\n"), std::string::npos);
  EXPECT_NE(output.find("--> Trace: "), std::string::npos);
}

// The model thread and the report thread write debug lines at the same time: each line reaches the output whole,
// never joined to a line of the other thread.
TEST_F(LoggingTest, LinesOfTwoThreadsNeverJoin) {
  const std::string first(100, 'a');
  const std::string second(100, 'b');
  const int lines_each = 3000;
  // With 3000 lines of 100 bytes from each thread, the writes are likely to overlap. A split or
  // joined line would fail the equality check and also change the count of 6000.
  auto write = [lines_each](const std::string& line) {
    for (int i = 0; i < lines_each; ++i) Logging::Instance().LogAlways(line);
  };
  testing::internal::CaptureStdout();
  std::thread other(write, second);
  write(first);
  other.join();
  std::istringstream output(testing::internal::GetCapturedStdout());
  int count = 0;
  for (std::string line; std::getline(output, line); ++count)
    ASSERT_TRUE(line == first || line == second) << "line " << count << ": " << line;
  EXPECT_EQ(2 * lines_each, count);
}

// Once standard output has failed, whatever is written next, a warning or a flush, ends the run instead of letting
// it pass for a success.
TEST_F(LoggingTest, OutputThatCannotBeWrittenIsAnError) {
  const std::string lost = "[ERROR] - Standard output could not be written: the output of this run is incomplete";
  const std::function<void()> writes[] = {[] { Logging::Instance().FlushStandardOutput(); },
                                          [] { LOG_WARNING() << "rescaled"; }};
  for (const auto& write : writes) {
    // badbit makes the next write to cout fail. The clear below resets the stream for the next
    // case and for later tests.
    std::cout.setstate(std::ios::badbit);
    try {
      write();
      ADD_FAILURE() << "no error for output that was lost";
    } catch (const FatalError& error) {
      EXPECT_EQ(lost, std::string(error.what()));
    }
    std::cout.clear();
  }
}

TEST(SourceNameTest, StripsDirectoriesAndExtension) {
  // Everything before "source" is dropped, and so is the final extension only, which is why "-inl"
  // stays.
  EXPECT_EQ(logging::SourceName("/work/main/source/Model/Model.cpp"), "source/Model/Model");
  EXPECT_EQ(logging::SourceName("/x/source/ParameterList/Parameters/Bindable-inl.h"),
            "source/ParameterList/Parameters/Bindable-inl");
}

}  // namespace
}  // namespace utilities
}  // namespace korvel
