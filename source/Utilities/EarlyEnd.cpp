#include "Utilities/EarlyEnd.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <system_error>
#include <thread>

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace utilities {
namespace {

enum RunState : int { kRunning, kEnding, kEnded };
std::atomic<int> run_state{kRunning};
// The thread that is ending the run; an error raised while it writes what is held ends at once.
thread_local bool ending_here = false;

sigset_t taken_signals;

// Another thread is ending the process; this one must not write or end anything meanwhile.
[[noreturn]] void WaitForTheEnd() {
  for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
}

// Ends the process as the signal's default action does, so that whoever started korvel sees the signal.
[[noreturn]] void EndWithSignal(int signal_number) {
  struct sigaction default_action = {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);
}

void TakeSignalsForever() {
  for (;;) {
    int signal_number = 0;
    if (sigwait(&taken_signals, &signal_number) != 0) continue;
    if (EarlyEnd::Begin()) Logging::WriteOutputBeforeEnding();
    EndWithSignal(signal_number);
  }
}

}  // namespace

void EarlyEnd::TakeSignals() {
  sigemptyset(&taken_signals);
  bool any = false;
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction current;
    if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    sigaddset(&taken_signals, signal_number);
    any = true;
  }
  if (!any) return;
  pthread_sigmask(SIG_BLOCK, &taken_signals, nullptr);
  try {
    std::thread(&TakeSignalsForever).detach();
  } catch (const std::system_error&) {
    // Without a thread to take them the signals end the process as they did before.
    pthread_sigmask(SIG_UNBLOCK, &taken_signals, nullptr);
  }
}

bool EarlyEnd::Begin() {
  if (ending_here) return false;
  int expected = kRunning;
  if (run_state.compare_exchange_strong(expected, kEnding)) {
    ending_here = true;
    return true;
  }
  if (expected == kEnded) return false;
  WaitForTheEnd();
}

void EarlyEnd::WaitIfEndingElsewhere() {
  if (run_state.load() == kEnding && !ending_here) WaitForTheEnd();
}

void EarlyEnd::MarkNormalEnd() {
  int expected = kRunning;
  if (run_state.compare_exchange_strong(expected, kEnded) || expected == kEnded) return;
  WaitForTheEnd();
}

}  // namespace utilities
}  // namespace korvel
