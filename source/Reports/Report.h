// The base of every report: builds text on the model thread, written out later by the report thread.
#ifndef KORVEL_REPORTS_REPORT_H_
#define KORVEL_REPORTS_REPORT_H_

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "BaseClasses/Object.h"
#include "Model/RunMode.h"

namespace korvel {
namespace utilities {
namespace logging {
struct Origin;
}
}  // namespace utilities

class Report : public base::Object {
 public:
  Report();
  ~Report() override = default;

  // Serialises every filling of a cache (Prepare, Execute, Finalise) against every write-out.
  static std::mutex report_mutex;
  // True while the calling thread holds report_mutex for a report's step or a write-out: a thread that ends the
  // run from there must not wait for the report thread, which would need the mutex.
  static bool HeldByThisThread();
  // report_mutex for one scope, marked as held by the calling thread, so that a warning or an error raised within
  // the scope writes out what is held back without waiting for the mutex, which would never come free.
  class Lock {
   public:
    Lock();
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    std::lock_guard<std::mutex> lock_;
  };
  // The run is ending early: takes report_mutex for good, trying for at most limit, so that nothing more of a report
  // or of the estimation's trace is written but what the ending writes. True when the calling thread holds it.
  static bool LockForEnding(std::chrono::milliseconds limit);

  // How much of a report's file CheckFile looks at.
  enum class FileCheck {
    // The report writes nothing in this run: only that the file is not part of the configuration.
    kConfiguration,
    // Also, since the report writes it, that it is no file the run reads, nor the run's standard output under a
    // suffix, and is a regular file or a character device: a pipe would block the run and a directory takes no text.
    kWithoutOpening,
    // Also that it opens for writing.
    kOpening,
  };

  // Populates the parameters, then the report type's own checks.
  void Validate();
  // Before Build: settles where the text goes. Outside a simulation, whose candidates' files carry a suffix
  // (first_suffix), a file that is the run's standard output under another name (/dev/stdout, or the file standard
  // output was sent to) is written as standard output: opened anew it would start that file afresh under the text
  // standard output has written to it, and be overwritten in turn.
  void SettleOutput(const std::string& first_suffix);
  void Build() { DoBuild(); }
  // Whether the report writes any text in the run mode: its own run modes, those whose reporting it takes part in
  // (an estimation reports its fitted model as a basic run does).
  virtual bool WritesIn(RunMode::Type run_mode) const;
  // Reports keep nothing from one iteration to the next.
  void Reset() {}
  // Each runs the report type's step under report_mutex, then wakes the report thread when the
  // report has become ready for writing.
  void Prepare();
  void Execute();
  void Finalise();
  // Writes the cache to the report's file or to standard output and empties it. Report thread.
  void FlushCache();
  // Under report_mutex, held by a run that ends early: writes to standard output the text that the report made ready
  // and that is not written yet, or that it holds back for the run's end, closed as if it were ready now.
  void WriteHeldText();
  // Ends the run, located at file_name, when the report's file with the suffix is one it must not write, as far as
  // the check looks, so that a fault of the configuration is found before the run's work and not after it. Opens
  // nothing that could block, and leaves every file as it was.
  void CheckFile(const std::string& suffix, FileCheck check) const;
  // False for every year when no years were given.
  bool HasYear(unsigned year) const;

  int run_mode() const { return run_mode_; }
  State::Type model_state() const { return model_state_; }
  const std::string& time_step() const { return time_step_; }
  const std::vector<unsigned>& years() const { return years_; }
  const std::string& file_name() const { return file_name_; }
  // No file, or a file that is the run's standard output.
  bool writes_to_standard_output() const { return file_name_.empty() || file_is_standard_output_; }
  bool ready_for_writing() const { return ready_for_writing_; }
  bool more_text_follows() const { return more_text_follows_; }

 protected:
  virtual void DoValidate() = 0;
  virtual void DoBuild() = 0;
  virtual void DoPrepare() {}
  // Appends the report's text to cache_; most report types then set ready_for_writing_.
  virtual void DoExecute() = 0;
  virtual void DoFinalise() {}

  // Runs step under report_mutex, as Execute runs DoExecute, and wakes the report thread when step has made the
  // report ready for writing; also for a report type that writes its text in pieces between its executions.
  void RunLocked(const std::function<void()>& step);

  // RunMode bits; kInvalid marks a report type that has not set its own mask.
  int run_mode_ = RunMode::kInvalid;
  // kInitialise is a state after which no report ever runs.
  State::Type model_state_ = State::kInitialise;
  std::string time_step_;
  std::string file_name_;
  bool overwrite_ = true;
  std::vector<unsigned> years_;
  std::ostringstream cache_;
  // Read by the report thread without the mutex to decide whether to write the report out.
  std::atomic<bool> ready_for_writing_{false};
  // Set by report types whose own text ends with an end line.
  bool skip_end_tag_ = false;
  // Set by a report type that writes its text in pieces while more of it is to follow: on standard output only
  // the last piece is followed by the end tag and the closing line break.
  bool more_text_follows_ = false;
  // Set by a report type that keeps its text for standard output back and makes it ready only at the run's end: a
  // run that ends early writes it all the same.
  bool holds_text_to_end_ = false;
  // Set by SettleOutput, before Build, when file_name_ reaches the run's standard output.
  bool file_is_standard_output_ = false;
  // How much of cache_ has been closed by CloseTextForStandardOutput since the last write-out.
  std::streamoff closed_length_ = 0;

 private:
  // Under report_mutex, after each step: on standard output a text that has made the report ready is followed by the
  // end tag (unless the type skips it) and an empty line.
  void CloseTextForStandardOutput();
  // Under report_mutex: the cache to standard output in one piece, after any text held back before it.
  void WriteCacheToStandardOutput();
  // Under report_mutex, once the text is out: the cache empty and the report not ready.
  void EmptyCache();
  // Ends the run, located at file_name, when the file (its full name) is one that the report must not write, as far
  // as the check looks (FileCheck::kOpening looks no further than kWithoutOpening here).
  void RefuseFile(const std::string& full_name, FileCheck check, const utilities::logging::Origin& caller) const;
  // Under report_mutex: appends text to the report's file, or starts the file afresh with it (see the reports
  // manager's FirstWriteOutTo); a failed write ends the run.
  void WriteToFile(const std::string& text);
  // The file opened for writing with the mode (append or truncate); ends the run when it cannot be opened.
  std::ofstream OpenFile(const std::string& full_name, std::ios::openmode mode,
                         const utilities::logging::Origin& caller) const;
};

}  // namespace korvel

#endif  // KORVEL_REPORTS_REPORT_H_
