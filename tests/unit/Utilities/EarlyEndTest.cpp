// A signal that ends the run is taken by a thread of its own, which writes out what the run holds (as an error
// does) and ends the process with the signal's own status. Each case runs in a process of its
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

// Sends the signal to the process, as kill does from outside, and waits to be ended.
[[noreturn]] void RunUntilSignalled(int signal_number, bool ended_normally) {
  Logging::set_before_ending(&WriteHeldOutput);
  EarlyEnd::TakeSignals();
  if (ended_normally) EarlyEnd::MarkNormalEnd();
  kill(getpid(), signal_number);
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}

TEST(EarlyEndTest, EachEndingSignalWritesWhatIsHeldAndEndsWithItsOwnStatus) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    EXPECT_EXIT(RunUntilSignalled(signal_number, false), testing::KilledBySignal(signal_number), "^held output\n$")
        << strsignal(signal_number);
  }
  // Once the run has ended normally nothing is left to write.
  EXPECT_EXIT(RunUntilSignalled(SIGTERM, true), testing::KilledBySignal(SIGTERM), "^$");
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
