// Writing a report's text out: standard-output framing, files, overwrite and the open error.
#include "Reports/Report.h"

#include <gtest/gtest.h>

#include <string>

#include "ModelFixture.h"
#include "Reports/Manager.h"
#include "Reports/TestReport.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace {

using testsupport::CapturedStandardOutput;
using testsupport::ReadFile;
using testsupport::ScratchDirectory;
using testsupport::TestReport;
using testsupport::WriteFile;

class ReportTest : public testing::ModelFixture {};

TEST_F(ReportTest, StandardOutputEndsWithTheEndTagUnlessTheReportHasItsOwn) {
  struct Case {
    bool skip_end_tag;
    const char* expected;
  };
  for (const Case& c : {Case{false, "one line\n*end\n\n"}, Case{true, "one line\n\n"}}) {
    TestReport report("framed");
    report.set_skip_end_tag(c.skip_end_tag);
    report.set_text("one line\n");
    CapturedStandardOutput output;
    report.Execute();
    ASSERT_TRUE(report.ready_for_writing());
    report.FlushCache();
    EXPECT_EQ(c.expected, output.text()) << "skip_end_tag " << c.skip_end_tag;
    EXPECT_FALSE(report.ready_for_writing());
  }
}

TEST_F(ReportTest, TextsOfSeveralRunsBeforeAWriteOutLeaveInOnePieceInOrder) {
  TestReport report("twice");
  CapturedStandardOutput output;
  report.set_text("first\n");
  report.Execute();
  report.set_text("second\n");
  report.Execute();
  report.FlushCache();
  // The cache is empty afterwards: the next write-out carries only the new text.
  report.set_text("third\n");
  report.Execute();
  report.FlushCache();
  EXPECT_EQ("first\nsecond\n*end\n\nthird\n*end\n\n", output.text());
}

TEST_F(ReportTest, FileGetsTheTextWithoutEndTagAndNothingGoesToStandardOutput) {
  ScratchDirectory directory;
  TestReport report("to_file", {{"file_name", directory.File("out.txt")}});
  report.set_text("value 1\n");
  CapturedStandardOutput output;
  report.Execute();
  report.FlushCache();
  EXPECT_EQ("value 1\n", ReadFile(directory.File("out.txt")));
  EXPECT_EQ("", output.text());
  EXPECT_FALSE(report.ready_for_writing());
}

// Each run is a new report object on the same file, as in a new process. With overwrite the first
// write-out of every run starts the file afresh; without it, every write-out appends.
TEST_F(ReportTest, OverwriteTruncatesAtTheFirstWriteOutOfEveryRunElseAppends) {
  struct Case {
    const char* overwrite;
    const char* after_first_run;
    const char* after_second_run;
  };
  for (const Case& c : {Case{"true", "one\ntwo\n", "three\n"},
                        Case{"false", "left over\none\ntwo\n", "left over\none\ntwo\nthree\n"}}) {
    ScratchDirectory directory;
    std::string file_name = directory.File("out.txt");
    WriteFile(file_name, "left over\n");
    {
      TestReport first_run("run", {{"file_name", file_name}, {"overwrite", c.overwrite}});
      for (const char* text : {"one\n", "two\n"}) {
        first_run.set_text(text);
        first_run.Execute();
        first_run.FlushCache();
      }
    }
    EXPECT_EQ(c.after_first_run, ReadFile(file_name)) << "overwrite " << c.overwrite;

    TestReport second_run("run", {{"file_name", file_name}, {"overwrite", c.overwrite}});
    second_run.set_text("three\n");
    second_run.Execute();
    second_run.FlushCache();
    EXPECT_EQ(c.after_second_run, ReadFile(file_name)) << "overwrite " << c.overwrite;
  }
}

TEST_F(ReportTest, FileInAMissingDirectoryIsAFatalErrorNamingTheFile) {
  ScratchDirectory directory;
  std::string file_name = directory.File("missing/out.txt");
  TestReport report("lost", {{"file_name", file_name}});
  report.set_text("text\n");
  report.Execute();
  try {
    report.FlushCache();
    FAIL() << "no error for " << file_name;
  } catch (const utilities::FatalError& error) {
    EXPECT_EQ("Unable to open file: " + file_name, std::string(error.what()));
    EXPECT_NE(std::string::npos, error.block().find("Source: source/Reports/Report:FlushCache"));
    EXPECT_NE(std::string::npos, error.block().find("[ERROR] - An error has been encountered"));
  }
}

TEST_F(ReportTest, HasYearOnlyForTheListedYears) {
  TestReport without_years("no_years");
  EXPECT_FALSE(without_years.HasYear(2000));
  EXPECT_FALSE(without_years.HasYear(0));

  TestReport report("some_years", {{"years", "2000 2002"}});
  EXPECT_TRUE(report.HasYear(2000));
  EXPECT_FALSE(report.HasYear(2001));
  EXPECT_TRUE(report.HasYear(2002));
}

}  // namespace
}  // namespace korvel
