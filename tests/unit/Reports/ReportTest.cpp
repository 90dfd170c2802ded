// Writing a report's text out: standard-output framing, files, overwrite, shared files and the open and write errors.
#include "Reports/Report.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include "Doubles/TestReport.h"
#include "ModelFixture.h"
#include "Reports/Manager.h"
#include "Utilities/EarlyEnd.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace {

using testsupport::CapturedStandardOutput;
using testsupport::ReadFile;
using testsupport::ScratchDirectory;
using testsupport::TestReport;
using testsupport::WriteFile;

class ReportTest : public testing::ModelFixture {};

// Whether the thread of the process is asleep in a timed wait, as a thread that waits for the run's end is: the
// kernel's record of the call it is in, so that a test can tell a thread that stopped from one that has not yet run.
bool AsleepInATimedWait(pid_t thread) {
  std::ifstream call("/proc/self/task/" + std::to_string(thread) + "/syscall");
  long number = -1;
  call >> number;
#ifdef SYS_nanosleep
  if (number == SYS_nanosleep) return true;
#endif
  return number == SYS_clock_nanosleep;
}

// The model thread's report, what it filled, and the ending's hand-over, for a process that a signal ends.
TestReport* model_report = nullptr;
std::atomic<pid_t> model_thread{0};
std::atomic<bool> ending_begun{false};

void Say(const char* text) {
  const ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

// What the ending writes once the model thread has had its chance to fill the report again: stopped, or gone on.
void WriteOnceTheModelThreadHasStopped() {
  ending_begun = true;
  while (!AsleepInATimedWait(model_thread)) std::this_thread::yield();
  reports::Manager::Instance().WriteBeforeEnding();
}

void RunTheModelThreadUntilSignalled() {
  model_thread = static_cast<pid_t>(syscall(SYS_gettid));
  model_report->set_text("before\n");
  model_report->Execute();
  reports::Manager::Instance().WaitUntilWritten();
  kill(getpid(), SIGTERM);
  while (!ending_begun) std::this_thread::yield();
  model_report->set_text("after\n");
  model_report->Execute();
  Say("the model thread filled a report after the ending had begun\n");
  _exit(1);
}

// A signal's end leaves the model thread running, and whatever it would write next waits for the end instead: the
// ending has a fixed amount left to write. Whether the model thread stopped is read from the kernel, not from a time
// waited, and the process that the signal ends is the test's own.
TEST_F(ReportTest, OnceASignalsEndHasBegunTheModelThreadFillsNoReport) {
  auto run = [] {
    // Standard output is read where the death test reads: on standard error.
    std::cout.rdbuf(std::cerr.rdbuf());
    utilities::Logging::set_before_ending(&WriteOnceTheModelThreadHasStopped);
    utilities::EarlyEnd::TakeSignals();
    TestReport report("filled");
    model_report = &report;
    reports::Manager& manager = reports::Manager::Instance();
    std::thread report_thread([&manager] { manager.FlushReports(); });
    std::thread model(&RunTheModelThreadUntilSignalled);
    model.join();
    report_thread.join();
  };
  EXPECT_EXIT(run(), ::testing::KilledBySignal(SIGTERM), "^before\n\\*end\n\n$");
}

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

// Each run's text is a block of its own on standard output, whether or not the report thread writes the report out
// between the runs, so the output does not depend on the timing of the two threads.
TEST_F(ReportTest, TextsOfSeveralRunsBeforeAWriteOutLeaveInOrderEachWithItsEndTag) {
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
  EXPECT_EQ("first\n*end\n\nsecond\n*end\n\nthird\n*end\n\n", output.text());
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

// Each run is a new report object on the same file, as in a new process, which starts with an empty reports
// manager. With overwrite the first write-out of every run starts the file afresh; without it, every write-out
// appends.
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

    reports::Manager::Instance().RemoveAllObjects();
    TestReport second_run("run", {{"file_name", file_name}, {"overwrite", c.overwrite}});
    second_run.set_text("three\n");
    second_run.Execute();
    second_run.FlushCache();
    EXPECT_EQ(c.after_second_run, ReadFile(file_name)) << "overwrite " << c.overwrite;
  }
}

// Whatever overwrite each one says, only the run's first write-out to the file may start it afresh, and only when
// its own report says so; the same file spelt another way is the same file.
TEST_F(ReportTest, ReportsSharingAFileAllLandInItInTheOrderWritten) {
  struct Case {
    const char* first_overwrite;
    const char* kept_from_before;
  };
  for (const Case& c : {Case{"true", ""}, Case{"false", "left over\n"}}) {
    reports::Manager::Instance().RemoveAllObjects();
    ScratchDirectory directory;
    WriteFile(directory.File("out.txt"), "left over\n");
    TestReport first("first", {{"file_name", directory.File("out.txt")}, {"overwrite", c.first_overwrite}});
    TestReport second("second", {{"file_name", directory.File("./out.txt")}, {"overwrite", "true"}});
    TestReport third("third", {{"file_name", directory.File("out.txt")}, {"overwrite", "false"}});
    for (TestReport* report : {&first, &second, &first, &third, &second}) {
      report->set_text(report->label() + "\n");
      report->Execute();
      report->FlushCache();
    }
    EXPECT_EQ(std::string(c.kept_from_before) + "first\nsecond\nfirst\nthird\nsecond\n",
              ReadFile(directory.File("out.txt")))
        << "first overwrite " << c.first_overwrite;
  }
}

TEST_F(ReportTest, FailedWriteIsAFatalErrorNamingTheReportAndItsFile) {
  TestReport report("full", {{"file_name", "/dev/full"}});
  report.set_text("text that cannot be written\n");
  report.Execute();
  try {
    report.FlushCache();
    FAIL() << "no error for a write to /dev/full";
  } catch (const utilities::FatalError& error) {
    EXPECT_EQ(
        "At line 3 of file test.txt: file_name: report full could not write to its file /dev/full (No space left on "
        "device); its output is incomplete",
        std::string(error.what()));
    EXPECT_NE(std::string::npos, error.block().find("Source: source/Reports/Report:WriteToFile"));
  }
}

// The check looks at the file as the first write-out would, with its suffix, but changes nothing: a file it had to
// make is gone again and an existing one keeps what it holds. What is not a regular file or a character device is
// refused without being opened, so a pipe that no one reads cannot block it.
TEST_F(ReportTest, FileThatCannotBeWrittenIsFoundBeforeTheRunAndAWritableOneIsLeftAsItWas) {
  ScratchDirectory directory;
  WriteFile(directory.File("existing.txt"), "kept\n");
  std::filesystem::create_directory(directory.File("folder"));
  ASSERT_EQ(0, mkfifo(directory.File("pipe").c_str(), 0600));
  using Check = Report::FileCheck;
  const std::string not_opened = " for writing (No such file or directory)";
  const std::string directory_refused =
      ", which is a directory. Please name a regular file, or a device such as /dev/null";
  const std::string pipe_refused =
      ", which is a named pipe (FIFO). Please name a regular file, or a device such as /dev/null";
  struct Case {
    std::string file_name;
    const char* suffix;
    Check check;
    std::string refusal;  // what follows "report checked "; empty: the file may be written
  };
  const std::string missing = directory.File("missing/out.txt");
  const std::string folder = directory.File("folder");
  const std::string pipe = directory.File("pipe");
  for (const Case& c : {
           Case{missing, "", Check::kOpening, "cannot open its file " + missing + not_opened},
           Case{missing, "", Check::kWithoutOpening, ""},
           Case{folder, "", Check::kOpening, "cannot write to " + folder + directory_refused},
           Case{folder, ".1", Check::kOpening, ""},
           Case{pipe, "", Check::kOpening, "cannot write to " + pipe + pipe_refused},
           Case{pipe, "", Check::kWithoutOpening, "cannot write to " + pipe + pipe_refused},
           // A report that writes nothing in the run is not held to what it would write.
           Case{pipe, "", Check::kConfiguration, ""},
           Case{directory.File("new.txt"), "", Check::kOpening, ""},
           Case{directory.File("existing.txt"), "", Check::kOpening, ""},
           Case{"/dev/null", "", Check::kOpening, ""},
       }) {
    const std::string context = c.file_name + c.suffix + " check " + std::to_string(static_cast<int>(c.check));
    TestReport report("checked", {{"file_name", c.file_name}});
    try {
      report.CheckFile(c.suffix, c.check);
      EXPECT_EQ("", c.refusal) << "no error for " << context;
    } catch (const utilities::FatalError& error) {
      EXPECT_EQ("At line 3 of file test.txt: file_name: report checked " + c.refusal, std::string(error.what()))
          << context;
      EXPECT_NE(std::string::npos, error.block().find("Source: source/Reports/Report:CheckFile")) << context;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(directory.File("new.txt")));
  EXPECT_FALSE(std::filesystem::exists(directory.File("folder.1")));
  EXPECT_EQ("kept\n", ReadFile(directory.File("existing.txt")));
}

// A file that reaches the run's standard output is standard output: its text joins what standard output writes, in
// order and framed as a report without a file, instead of starting the file afresh under it. A simulation's files
// carry their candidate's suffix, so there it is a file of that name.
TEST_F(ReportTest, FileThatIsTheRunsStandardOutputIsWrittenAsStandardOutput) {
  ScratchDirectory directory;
  struct Case {
    std::string file_name;
    const char* first_suffix;
    bool standard_output;
  };
  for (const Case& c : {Case{"/dev/stdout", "", true}, Case{"/proc/self/fd/1", "", true},
                        Case{directory.File("out.txt"), "", false}, Case{"/dev/stdout", ".1", false}}) {
    TestReport report("named", {{"file_name", c.file_name}});
    report.SettleOutput(c.first_suffix);
    EXPECT_EQ(c.standard_output, report.writes_to_standard_output()) << c.file_name << c.first_suffix;
    if (!c.standard_output) continue;
    report.set_text("one line\n");
    CapturedStandardOutput output;
    report.Execute();
    report.FlushCache();
    EXPECT_EQ("one line\n*end\n\n", output.text()) << c.file_name;
  }
}

TEST_F(ReportTest, FileInAMissingDirectoryAtAWriteOutIsAFatalErrorNamingTheReportAndTheFile) {
  ScratchDirectory directory;
  std::string file_name = directory.File("missing/out.txt");
  TestReport report("lost", {{"file_name", file_name}});
  report.set_text("text\n");
  report.Execute();
  try {
    report.FlushCache();
    FAIL() << "no error for " << file_name;
  } catch (const utilities::FatalError& error) {
    EXPECT_EQ("At line 3 of file test.txt: file_name: report lost cannot open its file " + file_name +
                  " for writing (No such file or directory)",
              std::string(error.what()));
    EXPECT_NE(std::string::npos, error.block().find("Source: source/Reports/Report:WriteToFile"));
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
