// Owns every report, runs them by model state and after time steps, and drives the report thread.
#ifndef KORVEL_REPORTS_MANAGER_H_
#define KORVEL_REPORTS_MANAGER_H_

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "BaseClasses/Manager.h"
#include "Model/RunMode.h"
#include "Reports/Report.h"

namespace korvel {
namespace reports {

class Manager : public oldbase::Manager<reports::Manager, Report> {
 public:
  using ReportPtr = std::shared_ptr<Report>;

  Manager();

  // Also forgets the filing, the suffix and a finished report thread: the state at creation.
  // Only while no report thread runs.
  void RemoveAllObjects() override;
  // Builds every report and files it under its state or its time step.
  void Build() override;
  // The reports filed for the state whose run-mode mask holds the model's run mode.
  void Execute(State::Type state);
  // Whether Execute(state) would run any report, so that a caller can spare the work of preparing for none.
  bool AnyToExecute(State::Type state) const;
  // Whether a full iteration of the model runs any report in the model's run mode: one before or after it, or one
  // after a time step. A search or a chain must then run the model at every point, not only evaluate its tape.
  bool AnyInModelRuns() const;
  // The reports filed for the state whose mask holds run_mode but not excluded: those of one run mode that a run
  // reporting as another still owes.
  void ExecuteOnlyFor(State::Type state, RunMode::Type run_mode, RunMode::Type excluded);
  // The reports filed under the time step whose mask holds the run mode and whose years hold the year.
  void Execute(unsigned year, const std::string& time_step_label);
  // The same for the ordered time step at that position, found without a look-up by label.
  void Execute(unsigned year, unsigned time_step_index, const std::string& time_step_label);
  // Every report, whatever its run mode.
  void Prepare();
  void Finalise();

  // The report thread's body: writes out ready reports until StopFlushing, then makes one more
  // pass so that nothing made ready before the stop is lost. Sleeps while there is nothing to write.
  void FlushReports();
  // Called by the model thread once the run is over; wakes the report thread for its last pass.
  void StopFlushing();
  bool keep_flushing() const { return keep_flushing_; }
  // Wakes the report thread; Report calls it when a report has become ready for writing.
  void NotifyReportReady();
  // The times the report thread has woken from its wait since the manager was created or emptied: once for each
  // time a report became ready while it slept, and once for the stop; never while nothing is ready.
  int report_thread_wake_ups() const;
  // Under Report::report_mutex, after a step that left the report ready (was_ready: it was ready before the step):
  // queues it to be written out after every report queued before it, or holds it back while another report writes a
  // block to standard output in pieces, so that no block is split by another. True when a report was queued.
  bool ReportStepped(Report* report, bool was_ready);
  // Model thread, before a step of the report: while text the report made ready earlier waits to be written out and
  // another report's text for the same output has been queued after it, waits until it is written. The report's new
  // text would otherwise go out with its earlier text, ahead of the other's, or after it, as the report thread's
  // timing falls.
  void WaitBeforeStepping(const Report& report);

  // The file-name suffix in force; read by Report::FlushCache under Report::report_mutex.
  const std::string& report_suffix() const { return report_suffix_; }
  // Model thread: waits until every ready report has been written out, so each text reaches the
  // files of the suffix it was produced under, then changes the suffix.
  void set_report_suffix(const std::string& suffix);
  // Model thread: waits until every ready report has been written out (at once after the stop).
  void WaitUntilWritten();
  // The thread that ends the run on an error: waits until the report thread has written out every report that was
  // ready, so that their text is not lost, but never longer than limit, since the report thread may be blocked. At
  // once on a thread that holds Report::report_mutex, which the report thread would need, and once the report thread
  // has ended, however it ended, since then nothing more is written. False when it gave up at the limit.
  bool WaitBeforeEnding(std::chrono::milliseconds limit = kEndingWait);
  static constexpr std::chrono::milliseconds kEndingWait{10000};
  // The run ends early (an error, a signal): after WaitBeforeEnding, takes Report::report_mutex for good (trying for
  // at most kEndingLockWait) and writes to standard output what is still to go there: the estimation's trace held
  // back, then the text of every report that is ready but not written, or held for the run's end.
  void WriteBeforeEnding();
  static constexpr std::chrono::milliseconds kEndingLockWait{1000};
  // Under Report::report_mutex: true at the run's first write-out to the file (the name with its suffix), which
  // then starts the file afresh where the report's overwrite says so; every later write-out to it appends.
  bool FirstWriteOutTo(const std::string& file_name);

 private:
  void ExecuteFiled(unsigned year, const std::string& time_step_label, const std::vector<ReportPtr>& filed);
  // Both under Report::report_mutex.
  // A popped report counts until its text is written, so a new suffix cannot catch it mid-way.
  bool AnyReportReady() const { return !ready_reports_.empty() || writing_ != nullptr; }
  // Queues the reports held back, in the order they were held, until one of them opens a block of its own; with
  // all, every one of them: nothing more of an open block comes.
  bool QueueHeldReports(bool all);
  void WaitUntilWritten(std::unique_lock<std::mutex>& lock);
  // Under Report::report_mutex: whether the report's text waits to be written out, or is being written, while a
  // report queued after it writes to the same output.
  bool QueuedAheadOfItsOutput(const Report& report) const;
  // Returns keep_flushing_ after waiting for a ready report or for the stop.
  bool WaitForReadyReports();
  void FlushReadyReports();
  // The report thread's last act, also when an exception ends its body: it writes nothing more.
  void EndFlushing();

  // Indexed by State value.
  std::vector<std::vector<ReportPtr>> state_reports_;
  std::map<std::string, std::vector<ReportPtr>> time_step_reports_;
  // By position in the model's ordered time steps.
  std::vector<const std::vector<ReportPtr>*> ordered_time_step_reports_;
  std::string report_suffix_;
  // Under Report::report_mutex: every file written this run, each as its one path however its name was spelt.
  std::set<std::string> written_files_;
  // Under Report::report_mutex: the ready reports in the order they became ready.
  std::deque<Report*> ready_reports_;
  // The report whose text the report thread is writing out.
  Report* writing_ = nullptr;
  // Under Report::report_mutex: the report that writes a block to standard output in pieces and has not closed it,
  // and the ready reports for standard output held back until it has, in the order they became ready.
  Report* open_block_ = nullptr;
  std::deque<Report*> held_reports_;
  std::atomic<bool> keep_flushing_{true};
  // Under Report::report_mutex.
  int wake_ups_ = 0;
  // Set when FlushReports returns or an exception leaves it.
  std::atomic<bool> flushing_ended_{false};
  // Both used with Report::report_mutex.
  std::condition_variable report_ready_;
  std::condition_variable reports_written_;
};

}  // namespace reports
}  // namespace korvel

#endif  // KORVEL_REPORTS_MANAGER_H_
