// The reports manager: the run-mode check at build time and the report thread's hand-overs.
#include "Reports/Manager.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "Doubles/TestReport.h"
#include "GlobalConfiguration/GlobalConfiguration.h"
#include "Minimisers/Children/ADOLC/Trace.h"
#include "ModelFixture.h"
#include "Utilities/EarlyEnd.h"
#include "Utilities/InputFiles.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace {

using testsupport::CapturedStandardOutput;
using testsupport::ReadFile;
using testsupport::ScratchDirectory;
using testsupport::TestReport;
using testsupport::WriteFile;

class ReportsManagerTest : public testing::ModelFixture {
 protected:
  std::shared_ptr<TestReport> AddReport(const std::string& label,
                                        const std::map<std::string, std::string>& keywords = {},
                                        int run_mode = RunMode::kBasic) {
    auto report = std::make_shared<TestReport>(label, keywords, run_mode);
    manager_.AddObject(report);
    return report;
  }

  // Runs the report with text; in odd rounds the model thread then pauses a little, so that the report thread meets
  // each step both asleep and in the middle of a pass.
  static void RunWithText(const std::shared_ptr<TestReport>& report, const std::string& text, int round) {
    report->set_text(text);
    report->Execute();
    if (round % 2 == 1) std::this_thread::sleep_for(std::chrono::microseconds(20));
  }

  reports::Manager& manager_ = reports::Manager::Instance();
};

TEST_F(ReportsManagerTest, ReportWithoutItsOwnRunModeIsACodingErrorAtBuild) {
  AddReport("configured");
  AddReport("unconfigured", {}, RunMode::kInvalid);
  try {
    manager_.Build();
    FAIL() << "no error for a report without a run mode";
  } catch (const utilities::FatalError& error) {
    EXPECT_EQ("Report: unconfigured has not been properly configured to have a run mode", std::string(error.what()));
    EXPECT_NE(std::string::npos, error.block().find("[ERROR] - A coding error has been encountered"));
    EXPECT_NE(std::string::npos, error.block().find("Source: source/Reports/Manager:Build"));
  }
}

// Many rounds, so that the stop meets the report thread both asleep and in the middle of a pass.
TEST_F(ReportsManagerTest, FinalPassWritesAReportMadeReadyJustBeforeTheStop) {
  for (int round = 0; round < 200; ++round) {
    manager_.RemoveAllObjects();
    auto report = AddReport("last");
    report->set_text("round " + std::to_string(round) + "\n");
    CapturedStandardOutput output;
    std::thread report_thread([this] { manager_.FlushReports(); });
    if (round % 2 == 1) std::this_thread::sleep_for(std::chrono::microseconds(200));
    report->Execute();
    manager_.StopFlushing();
    report_thread.join();
    ASSERT_EQ("round " + std::to_string(round) + "\n*end\n\n", output.text()) << "round " << round;
  }
}

// Reports reach standard output in the order they became ready, whichever comes first in the
// manager, even when the report thread is in the middle of a pass.
TEST_F(ReportsManagerTest, ReportsAreWrittenInTheOrderTheyBecameReady) {
  for (int round = 0; round < 200; ++round) {
    manager_.RemoveAllObjects();
    auto second = AddReport("second");
    auto first = AddReport("first");
    first->set_text("first\n");
    second->set_text("second\n");
    CapturedStandardOutput output;
    std::thread report_thread([this] { manager_.FlushReports(); });
    first->Execute();
    if (round % 2 == 1) std::this_thread::sleep_for(std::chrono::microseconds(50));
    second->Execute();
    manager_.StopFlushing();
    report_thread.join();
    ASSERT_EQ("first\n*end\n\nsecond\n*end\n\n", output.text()) << "round " << round;
  }
}

// A report run again while its earlier text still waits to be written out keeps its new text behind the text that
// other reports queued meanwhile for the same output, standard output or a shared file: the blocks come out in the
// order the model made them, however the report thread's passes fall. Many rounds, so that the report thread meets
// each run both asleep and in the middle of a pass.
TEST_F(ReportsManagerTest, AReportRunAgainDoesNotOvertakeTextQueuedAfterIt) {
  for (int round = 0; round < 200; ++round) {
    manager_.RemoveAllObjects();
    ScratchDirectory directory;
    const std::string shared = directory.File("shared.txt");
    auto late = AddReport("late");
    auto early = AddReport("early");
    auto late_to_file = AddReport("late_to_file", {{"file_name", shared}});
    auto early_to_file = AddReport("early_to_file", {{"file_name", shared}});
    CapturedStandardOutput output;
    std::thread report_thread([this] { manager_.FlushReports(); });
    auto run = [round](const std::shared_ptr<TestReport>& report, const std::string& text) {
      RunWithText(report, text, round);
    };
    run(late, "late 1990\n");
    run(late_to_file, "late 1990\n");
    run(early, "early 2008\n");
    run(early_to_file, "early 2008\n");
    run(late, "late 2009\n");
    run(late_to_file, "late 2009\n");
    manager_.StopFlushing();
    report_thread.join();
    ASSERT_EQ("late 1990\n*end\n\nearly 2008\n*end\n\nlate 2009\n*end\n\n", output.text()) << "round " << round;
    ASSERT_EQ("late 1990\nearly 2008\nlate 2009\n", ReadFile(shared)) << "round " << round;
  }
}

// A report that writes its block to standard output in pieces (the chain report, link by link) keeps standard output
// to itself until it closes the block: the text that other reports make ready for standard output meanwhile waits,
// in the order it became ready, while a report's file is written at once. Many rounds, so that the report thread
// meets each step both asleep and in the middle of a pass.
TEST_F(ReportsManagerTest, ABlockWrittenInPiecesIsNotSplitByAnotherReport) {
  for (int round = 0; round < 100; ++round) {
    manager_.RemoveAllObjects();
    ScratchDirectory directory;
    auto chain = AddReport("chain");
    auto chain_again = AddReport("chain_again");
    auto plain = AddReport("plain");
    auto to_file = AddReport("to_file", {{"file_name", directory.File("out.txt")}});
    for (const auto& pieces : {chain, chain_again}) {
      pieces->set_writes_in_pieces(true);
      pieces->set_skip_end_tag(true);
    }
    CapturedStandardOutput output;
    std::thread report_thread([this] { manager_.FlushReports(); });
    auto run = [round](const std::shared_ptr<TestReport>& report, const std::string& text) {
      RunWithText(report, text, round);
    };
    run(chain, "a0\n");
    run(chain_again, "b0\n");
    run(plain, "plain\n");
    run(to_file, "file\n");
    run(chain, "a1\n");
    run(chain_again, "b1\n");
    manager_.WaitUntilWritten();
    const std::string while_open = output.text();
    const std::string file = ReadFile(directory.File("out.txt"));
    // The held block is complete before the open one ends; it follows it whole.
    chain_again->Close("b end\n");
    chain->Close("a end\n");
    manager_.StopFlushing();
    report_thread.join();
    ASSERT_EQ("a0\na1\n", while_open) << "round " << round;
    ASSERT_EQ("file\n", file) << "round " << round;
    ASSERT_EQ("a0\na1\na end\n\nb0\nb1\nb end\n\nplain\n*end\n\n", output.text()) << "round " << round;
  }
}

// A run whose block is never closed still writes what waited behind it when the run is over.
TEST_F(ReportsManagerTest, TextHeldBehindAnUnclosedBlockIsWrittenAtTheStop) {
  auto chain = AddReport("chain");
  chain->set_writes_in_pieces(true);
  auto plain = AddReport("plain");
  CapturedStandardOutput output;
  std::thread report_thread([this] { manager_.FlushReports(); });
  chain->set_text("a0\n");
  chain->Execute();
  plain->set_text("plain\n");
  plain->Execute();
  manager_.StopFlushing();
  report_thread.join();
  EXPECT_EQ("a0\nplain\n*end\n\n", output.text());
}

// The report thread waits on its condition instead of polling: it wakes once for each report made ready while it
// sleeps, and not at all while nothing is ready, however long that lasts and however loaded the machine is (a loaded
// machine can only hide a poll, never fail a thread that waits).
TEST_F(ReportsManagerTest, ReportThreadWakesOnlyWhenAReportIsReady) {
  auto report = AddReport("ready");
  CapturedStandardOutput output;
  std::thread report_thread([this] { manager_.FlushReports(); });
  std::string expected;
  auto write_round = [&](int round) {
    report->set_text("round " + std::to_string(round) + "\n");
    expected += "round " + std::to_string(round) + "\n*end\n\n";
    report->Execute();
    manager_.WaitUntilWritten();
  };
  // Once the first report is written the thread has run, and waits again with nothing ready.
  write_round(0);
  const int before_idle = manager_.report_thread_wake_ups();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(before_idle, manager_.report_thread_wake_ups()) << "the report thread woke while nothing was ready";
  constexpr int kRounds = 10;
  for (int round = 1; round < kRounds; ++round) write_round(round);
  EXPECT_LE(manager_.report_thread_wake_ups(), kRounds) << "more wake-ups than reports made ready";
  manager_.StopFlushing();
  report_thread.join();
  EXPECT_EQ(expected, output.text());
}

// A run that ends on an error first lets the report thread write what was ready, however far it lags behind.
TEST_F(ReportsManagerTest, EndingOnAnErrorWaitsUntilTheReadyReportsAreWritten) {
  for (int round = 0; round < 200; ++round) {
    manager_.RemoveAllObjects();
    auto report = AddReport("ready");
    report->set_text("round " + std::to_string(round) + "\n");
    CapturedStandardOutput output;
    std::thread report_thread([this] { manager_.FlushReports(); });
    report->Execute();
    // A limit no loaded machine reaches, so that only the written text decides.
    EXPECT_TRUE(manager_.WaitBeforeEnding(std::chrono::hours(1)));
    const std::string written = output.text();
    manager_.StopFlushing();
    report_thread.join();
    ASSERT_EQ("round " + std::to_string(round) + "\n*end\n\n", written) << "round " << round;
  }
}

// A write-out that never ends (a reader that stopped reading) holds the report lock: the wait gives up instead of
// hanging the run that is ending.
TEST_F(ReportsManagerTest, EndingOnAnErrorDoesNotWaitForAReportThreadThatIsBlocked) {
  // Takes every character only once released.
  class BlockedOutput : public std::streambuf {
   public:
    void Release() {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = true;
      changed_.notify_all();
    }
    bool Reached() {
      std::lock_guard<std::mutex> lock(mutex_);
      return reached_;
    }

   protected:
    int_type overflow(int_type character) override {
      std::unique_lock<std::mutex> lock(mutex_);
      reached_ = true;
      changed_.wait(lock, [this] { return released_; });
      return character;
    }

   private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool reached_ = false;
    bool released_ = false;
  } blocked;

  auto report = AddReport("stuck");
  report->set_text("stuck\n");
  std::streambuf* previous = std::cout.rdbuf(&blocked);
  std::thread report_thread([this] { manager_.FlushReports(); });
  report->Execute();
  while (!blocked.Reached()) std::this_thread::yield();
  // A wait that does not give up hangs here until the test's own time limit fails it.
  const bool written = manager_.WaitBeforeEnding(std::chrono::milliseconds(50));
  blocked.Release();
  EXPECT_FALSE(written) << "the wait did not give up, yet the report was never written";
  manager_.StopFlushing();
  report_thread.join();
  std::cout.rdbuf(previous);
}

// An error raised while a report fills its text holds the report lock, which the report thread needs to write
// anything: the wait before ending returns at once instead of waiting out its limit.
TEST_F(ReportsManagerTest, EndingOnAnErrorUnderTheReportLockDoesNotWait) {
  class EndingReport : public TestReport {
   public:
    EndingReport() : TestReport("ending") {}
    bool waited_out = false;

   protected:
    void DoExecute() override {
      TestReport::DoExecute();
      waited_out = !reports::Manager::Instance().WaitBeforeEnding(std::chrono::milliseconds(100));
    }
  };
  auto ready = AddReport("ready");
  ready->set_text("ready\n");
  ready->Execute();
  auto ending = std::make_shared<EndingReport>();
  manager_.AddObject(ending);
  ending->Execute();
  EXPECT_FALSE(ending->waited_out);
}

// A write-out that throws ends the report thread's body: the wait before ending returns as soon as the thread has
// ended, since nothing more will be written, instead of waiting out its limit for the report it was writing.
TEST_F(ReportsManagerTest, EndingOnAnErrorDoesNotWaitForAReportThreadThatHasEnded) {
  ScratchDirectory directory;
  // A file in a folder that does not exist cannot be opened, so its write-out fails.
  auto report = AddReport("unwritable", {{"file_name", directory.File("missing/out.txt")}});
  report->set_text("lost\n");
  auto next = AddReport("next");
  next->set_text("next\n");
  CapturedStandardOutput output;
  std::string error;
  std::thread report_thread([this, &error] {
    try {
      manager_.FlushReports();
    } catch (const utilities::FatalError& fatal) {
      error = fatal.what();
    }
  });
  report->Execute();
  next->Execute();
  report_thread.join();
  EXPECT_NE(std::string::npos, error.find("report unwritable cannot open its file")) << error;
  EXPECT_TRUE(manager_.WaitBeforeEnding(std::chrono::milliseconds(100)));
}

// A run that a signal ends, in a process of its own (the signal ends it): before the process ends with the signal's
// status, everything still owed to standard output is written, the estimation's unfinished trace line first, then
// the reports that were ready and not written, in the order they became ready, those held behind a block written in
// pieces, in the order they were held, and those that hold their text for the run's end. The report thread has
// ended here, as a failed write-out ends it, so that what is ready stays for the ending to write.
TEST_F(ReportsManagerTest, ASignalsEndWritesTheTraceLineAndEveryReportStillOwedToStandardOutput) {
  auto run = [this] {
    // Standard output is read where the death test reads: on standard error.
    std::cout.rdbuf(std::cerr.rdbuf());
    utilities::Logging::set_before_ending([] { reports::Manager::Instance().WriteBeforeEnding(); });
    utilities::EarlyEnd::TakeSignals();
    // Made in the opposite order to the one they are to be written in.
    auto at_end = AddReport("at_end");
    auto held = AddReport("held");
    auto pieces = AddReport("pieces");
    auto first = AddReport("first");
    at_end->set_holds_text_to_end(true);
    pieces->set_writes_in_pieces(true);
    pieces->set_skip_end_tag(true);
    std::thread report_thread([this] { manager_.FlushReports(); });
    manager_.StopFlushing();
    report_thread.join();
    for (const auto& report : {first, pieces, held, at_end}) {
      report->set_text(report->label() + "\n");
      report->Execute();
    }
    minimisers::adolc::Trace trace;
    trace.Write() << "whole";
    trace.Begin() << "unfinished";
    kill(getpid(), SIGTERM);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  };
  EXPECT_EXIT(run(), ::testing::KilledBySignal(SIGTERM),
              "^whole\nunfinished\nfirst\n\\*end\n\npieces\nheld\n\\*end\n\nat_end\n\\*end\n\n$");
}

// Each candidate's text must reach that candidate's file, however far the report thread lags behind, and every
// report sharing the file lands in it. A file left from an earlier run is started afresh by the candidate's first
// write-out.
TEST_F(ReportsManagerTest, EachSimulationCandidateWritesItsOwnFile) {
  ScratchDirectory directory;
  std::string file_name = directory.File("out.txt");
  WriteFile(file_name + ".2", "left from an earlier run\n");
  auto report = AddReport("simulated", {{"file_name", file_name}});
  auto sharing = AddReport("sharing", {{"file_name", file_name}});

  std::thread report_thread([this] { manager_.FlushReports(); });
  for (int candidate = 1; candidate <= 3; ++candidate) {
    manager_.set_report_suffix("." + std::to_string(candidate));
    for (int line = 1; line <= 2; ++line) {
      report->set_text("candidate " + std::to_string(candidate) + " line " + std::to_string(line) + "\n");
      report->Execute();
    }
    sharing->set_text("candidate " + std::to_string(candidate) + " shared\n");
    sharing->Execute();
  }
  manager_.StopFlushing();
  report_thread.join();

  for (int candidate = 1; candidate <= 3; ++candidate) {
    std::string number = std::to_string(candidate);
    EXPECT_EQ("candidate " + number + " line 1\ncandidate " + number + " line 2\ncandidate " + number + " shared\n",
              ReadFile(file_name + "." + number));
  }
  EXPECT_EQ(".3", manager_.report_suffix());
}

// The build checks every file a report writes in the run, before anything is written: in a simulation each
// candidate's, with its suffix. A report that writes nothing in the run mode is held only to the rule of every run:
// its file is not part of the configuration. So a fit's estimate value report may name the file a basic run reads
// (-i), and an estimation, which reports its fitted model as a basic run, checks the files of basic reports.
TEST_F(ReportsManagerTest, BuildChecksTheFilesThatEachReportWritesInTheRun) {
  ScratchDirectory directory;
  std::filesystem::create_directory(directory.File("folder"));
  const std::string configuration = directory.Write("korvel.txt", "@model\n");
  const std::string values = directory.Write("values.txt", "[fitted]\n");
  const std::string seventh_candidate = directory.Write("out.07", "[fitted]\n");
  utilities::InputFiles::Add(configuration, "its configuration file", utilities::InputFiles::Source::kConfiguration);
  utilities::InputFiles::Add(values, "its estimate value file (-i)", utilities::InputFiles::Source::kThisRun);
  utilities::InputFiles::Add(seventh_candidate, "its estimate value file (-i)",
                             utilities::InputFiles::Source::kThisRun);
  const int candidates = GlobalConfiguration::Instance()->simulation_candidates();
  GlobalConfiguration::Instance()->set_simulation_candidates(12);

  const int fit = RunMode::kEstimation | RunMode::kProfiling;
  const std::string refused = "At line 3 of file test.txt: file_name: report checked cannot write to ";
  const std::string read_as_values =
      ", which this run reads as its estimate value file (-i). Please give the "
      "report a file of its own";
  struct Case {
    RunMode::Type run_mode;
    int report_run_modes;
    std::string file_name;
    std::string error;  // empty: the build passes
  };
  for (const Case& c : {
           Case{RunMode::kBasic, RunMode::kBasic, directory.File("folder"),
                refused + directory.File("folder") +
                    ", which is a directory. Please name a regular file, or a device such as /dev/null"},
           Case{RunMode::kSimulation, RunMode::kSimulation, directory.File("folder"), ""},
           Case{RunMode::kBasic, fit, values, ""},
           Case{RunMode::kEstimation, fit, values, refused + values + read_as_values},
           Case{RunMode::kEstimation, RunMode::kBasic, values, refused + values + read_as_values},
           Case{RunMode::kMCMC, fit, directory.File("missing/out.txt"), ""},
           Case{RunMode::kBasic, fit, configuration,
                refused + configuration +
                    ", which this run reads as its configuration file. Please give the report a file of its own"},
           Case{RunMode::kSimulation, RunMode::kSimulation, directory.File("out"),
                refused + seventh_candidate + read_as_values},
       }) {
    manager_.RemoveAllObjects();
    testing::ModelAccess::SetRunMode(c.run_mode);
    AddReport("checked", {{"file_name", c.file_name}}, c.report_run_modes);
    const std::string context = "run mode " + std::to_string(c.run_mode) + ", report's " +
                                std::to_string(c.report_run_modes) + ", " + c.file_name;
    try {
      manager_.Build();
      EXPECT_EQ("", c.error) << "no error for " << context;
    } catch (const utilities::FatalError& error) {
      EXPECT_EQ(c.error, std::string(error.what())) << context;
    }
  }
  // Nothing was written: no candidate's file is made before every candidate's has been checked.
  EXPECT_FALSE(std::filesystem::exists(directory.File("folder.01")));
  EXPECT_FALSE(std::filesystem::exists(directory.File("out.01")));
  GlobalConfiguration::Instance()->set_simulation_candidates(candidates);
}

}  // namespace
}  // namespace korvel
