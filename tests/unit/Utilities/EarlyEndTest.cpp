// A signal that ends the run is taken by a thread of its own, which writes out what the run holds (as an error
// does), runs the exit steps and ends the process with the signal's own status. Each case runs in a process of its
// own, since it ends it.
#include "Utilities/EarlyEnd.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace utilities {
namespace {

void Say(const char* text) {
  const ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}
void WriteHeldOutput() { Say("held output\n"); }
void FirstStep() { Say("first step\n"); }
void SecondStep() { Say("second step\n"); }

// Sends the signal to the process, as kill does from outside, and waits to be ended.
[[noreturn]] void RunUntilSignalled(int signal_number, bool ended_normally) {
  Logging::set_before_ending(&WriteHeldOutput);
  EarlyEnd::AddExitStep(&FirstStep);
  EarlyEnd::AddExitStep(&SecondStep);
  EarlyEnd::TakeSignals();
  if (ended_normally) EarlyEnd::MarkNormalEnd();
  kill(getpid(), signal_number);
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

TEST(EarlyEndTest, EachEndingSignalWritesWhatIsHeldRunsTheExitStepsAndEndsWithItsOwnStatus) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    EXPECT_EXIT(RunUntilSignalled(signal_number, false), testing::KilledBySignal(signal_number),
                "^held output\nfirst step\nsecond step\n$")
        << strsignal(signal_number);
  }
  // Once the run has ended normally nothing is left to write, but the exit steps still run.
  EXPECT_EXIT(RunUntilSignalled(SIGTERM, true), testing::KilledBySignal(SIGTERM), "^first step\nsecond step\n$");
}

// As a run started under nohup: the hang-up the process was started ignoring stays ignored, and a later signal
// that it takes ends it.
TEST(EarlyEndTest, ASignalIgnoredAtTheStartStaysIgnored) {
  auto run = [] {
    signal(SIGHUP, SIG_IGN);
    EarlyEnd::TakeSignals();
    kill(getpid(), SIGHUP);
    kill(getpid(), SIGTERM);
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  };
  EXPECT_EXIT(run(), testing::KilledBySignal(SIGTERM), "");
}

// The thread that ends the run writes what is held once: an error raised while it writes, or after the run has
// ended normally, finds nothing left to write.
TEST(EarlyEndTest, OnlyTheFirstEndingWritesWhatIsHeld) {
  EXPECT_EXIT(_exit(EarlyEnd::Begin() && !EarlyEnd::Begin() ? 3 : 4), testing::ExitedWithCode(3), "");
  EXPECT_EXIT(
      {
        EarlyEnd::MarkNormalEnd();
        _exit(EarlyEnd::Begin() ? 4 : 3);
      },
      testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace utilities
}  // namespace korvel
