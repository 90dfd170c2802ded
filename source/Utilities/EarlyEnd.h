// How the process ends before its run is over: on an error (Logging::EndProcess) or on a signal that ends it. A
// signal is never handled inside an asynchronous handler: the signals that end the run are blocked in every thread
// and taken by a thread of their own, which writes out what the run holds for standard output, as an error does,
// and then ends the process with the signal's own status. One early end runs at a time.
#ifndef KORVEL_UTILITIES_EARLYEND_H_
#define KORVEL_UTILITIES_EARLYEND_H_

namespace korvel {
namespace utilities {

class EarlyEnd {
 public:
  // Blocks SIGINT, SIGTERM and SIGHUP in the calling thread, and so in every thread it starts afterwards, and starts
  // the thread that takes them. A signal the process was started ignoring stays ignored. Called first in main,
  // before any other thread exists.
  static void TakeSignals();
  // Called by the thread about to end the run early. True when it is to write out what the run holds; false when
  // there is nothing left to write: the run has already ended normally, or this thread is ending it already (an
  // error raised while it writes). Never returns when another thread is already ending the run, which ends the
  // process.
  static bool Begin();
  // Never returns while another thread is ending the run early: what would fill output there (a report's step)
  // waits for the end instead, so that the ending has a fixed amount left to write.
  static void WaitIfEndingElsewhere();
  // Called by main once the run's last output is written: an early end that begins later writes nothing more.
  // Never returns when another thread is already ending the run.
  static void MarkNormalEnd();
};

}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_EARLYEND_H_
