#include "Reports/Manager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <thread>

#include <boost/algorithm/string/join.hpp>

#include "GlobalConfiguration/GlobalConfiguration.h"
#include "Model/Model.h"
#include "Model/YearsOutsideRun.h"
#include "Reports/Children/SimulatedObservation.h"
#include "TimeSteps/Manager.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace reports {
namespace {

bool HoldsRunMode(const Report& report, RunMode::Type run_mode) { return (report.run_mode() & run_mode) == run_mode; }

// Whether the two reports write to one output, whose text must then keep the order in which the model made it.
bool SameOutput(const Report& one, const Report& other) {
  if (one.writes_to_standard_output() || other.writes_to_standard_output())
    return one.writes_to_standard_output() == other.writes_to_standard_output();
  return one.file_name() == other.file_name();
}

// A report that runs after a time step is filed under its label, so one that names no step of the model would
// never run.
void RequireModelTimeStep(const Report& report) {
  std::vector<std::string> labels;
  for (const auto& time_step : timesteps::Manager::Instance().ordered_time_steps()) {
    if (time_step->label() == report.time_step()) return;
    labels.push_back(time_step->label());
  }
  if (report.time_step().empty()) {
    LOG_FATAL() << report.location() << ": a report of type " << report.type()
                << " runs after a time step. Please give the time_step it runs after";
  }
  LOG_FATAL() << report.parameters().location("time_step") << " (" << report.time_step()
              << ") is not one of the model's time_steps, so the report would never run: the model's time_steps are "
              << boost::algorithm::join(labels, ", ");
}

// Every file that the report may write in this run, each before the first is written: its one file, or in a
// simulation each candidate's. Only the first candidate's is opened: the others lie in the same folder.
void CheckFiles(const Report& report, RunMode::Type run_mode, const std::string& first_suffix, unsigned candidates) {
  if (report.writes_to_standard_output()) return;
  if (!report.WritesIn(run_mode)) return report.CheckFile(first_suffix, Report::FileCheck::kConfiguration);
  report.CheckFile(first_suffix, Report::FileCheck::kOpening);
  for (unsigned candidate = 2; candidate <= candidates; ++candidate)
    report.CheckFile(Model::SimulationSuffix(candidate, candidates), Report::FileCheck::kWithoutOpening);
}

}  // namespace

Manager::Manager() : state_reports_(State::kFinalise + 1) {}

void Manager::RemoveAllObjects() {
  oldbase::Manager<reports::Manager, Report>::RemoveAllObjects();
  for (auto& reports : state_reports_) reports.clear();
  time_step_reports_.clear();
  ordered_time_step_reports_.clear();
  ready_reports_.clear();
  writing_ = nullptr;
  open_block_ = nullptr;
  held_reports_.clear();
  report_suffix_.clear();
  written_files_.clear();
  keep_flushing_ = true;
  flushing_ended_ = false;
  wake_ups_ = 0;
}

void Manager::Build() {
  LOG_INFO() << "objects_.size(): " << objects_.size();
  for (auto& reports : state_reports_) reports.clear();
  time_step_reports_.clear();

  // A simulation writes every file with the suffix of its candidate, the first candidate's first.
  const RunMode::Type run_mode = Model::Instance()->run_mode();
  unsigned candidates = 0;
  if (run_mode == RunMode::kSimulation)
    candidates = static_cast<unsigned>(GlobalConfiguration::Instance()->simulation_candidates());
  const std::string first_suffix = candidates > 0 ? Model::SimulationSuffix(1, candidates) : "";

  for (const ReportPtr& report : objects_) {
    report->SettleOutput(first_suffix);
    report->Build();
    CheckFiles(*report, run_mode, first_suffix, candidates);
    if ((report->run_mode() & RunMode::kInvalid) == RunMode::kInvalid)
      LOG_CODE_ERROR() << "Report: " << report->label() << " has not been properly configured to have a run mode";

    if (report->model_state() == State::kExecute) {
      RequireModelTimeStep(*report);
      // A year the run never reaches writes nothing, as a time step the model does not have would.
      model::WarnOfYearsOutsideRun(report->parameters().location("years"), report->years(), KORVEL_CALLER());
      LOG_INFO() << "Adding report " << report->label() << " to time step reports";
      time_step_reports_[report->time_step()].push_back(report);
    } else {
      LOG_INFO() << "Adding report " << report->label() << " to state reports";
      state_reports_[report->model_state()].push_back(report);
    }
  }

  // The observations a simulation draws are written by simulated_observation reports alone.
  if (candidates > 0 && std::none_of(objects_.begin(), objects_.end(), [](const ReportPtr& report) {
        return dynamic_cast<const SimulatedObservation*>(report.get()) != nullptr;
      })) {
    LOG_WARNING() << "The simulation run (-s " << candidates
                  << ") has no @report of type simulated_observation, so it writes none of the observations it "
                     "simulates: add one such report for each observation whose simulated values are wanted";
  }

  // The time steps are ordered before the reports build; the year's loop then finds each step's
  // reports by position instead of by label.
  static const std::vector<ReportPtr> none;
  ordered_time_step_reports_.clear();
  for (const auto& time_step : timesteps::Manager::Instance().ordered_time_steps()) {
    auto filed = time_step_reports_.find(time_step->label());
    ordered_time_step_reports_.push_back(filed == time_step_reports_.end() ? &none : &filed->second);
  }
}

void Manager::Execute(State::Type state) {
  LOG_TRACE();
  RunMode::Type run_mode = Model::Instance()->run_mode();
  const std::vector<ReportPtr>& reports = state_reports_[state];
  LOG_INFO() << "Checking " << reports.size() << " reports";
  for (const ReportPtr& report : reports) {
    if (HoldsRunMode(*report, run_mode))
      report->Execute();
    else
      LOG_INFO() << "Skipping report: " << report->label() << " because run mode is incorrect";
  }
}

bool Manager::AnyToExecute(State::Type state) const {
  const RunMode::Type run_mode = Model::Instance()->run_mode();
  for (const ReportPtr& report : state_reports_[state]) {
    if (HoldsRunMode(*report, run_mode)) return true;
  }
  return false;
}

bool Manager::AnyInModelRuns() const {
  if (AnyToExecute(State::kPreExecute) || AnyToExecute(State::kPostExecute)) return true;
  const RunMode::Type run_mode = Model::Instance()->run_mode();
  for (const auto& filed : time_step_reports_) {
    for (const ReportPtr& report : filed.second) {
      if (HoldsRunMode(*report, run_mode)) return true;
    }
  }
  return false;
}

void Manager::ExecuteOnlyFor(State::Type state, RunMode::Type run_mode, RunMode::Type excluded) {
  for (const ReportPtr& report : state_reports_[state]) {
    if (HoldsRunMode(*report, run_mode) && !HoldsRunMode(*report, excluded)) report->Execute();
  }
}

void Manager::Execute(unsigned year, const std::string& time_step_label) {
  static const std::vector<ReportPtr> none;
  auto filed = time_step_reports_.find(time_step_label);
  ExecuteFiled(year, time_step_label, filed == time_step_reports_.end() ? none : filed->second);
}

void Manager::Execute(unsigned year, unsigned time_step_index, const std::string& time_step_label) {
  // Before the reports have built there is no filing by position.
  if (time_step_index >= ordered_time_step_reports_.size()) return Execute(year, time_step_label);
  ExecuteFiled(year, time_step_label, *ordered_time_step_reports_[time_step_index]);
}

void Manager::ExecuteFiled(unsigned year, const std::string& time_step_label, const std::vector<ReportPtr>& filed) {
  LOG_TRACE();
  LOG_INFO() << "year: " << year << "; time_step_label: " << time_step_label << "; reports: " << filed.size();
  if (filed.empty()) return;

  RunMode::Type run_mode = Model::Instance()->run_mode();
  for (const ReportPtr& report : filed) {
    if (!HoldsRunMode(*report, run_mode))
      LOG_INFO() << "Skipping report: " << report->label() << " because run mode is not right";
    else if (report->HasYear(year))
      report->Execute();
    else
      LOG_INFO() << "Skipping report: " << report->label() << " because it does not have year " << year;
  }
}

void Manager::Prepare() {
  LOG_TRACE();
  for (const ReportPtr& report : objects_) report->Prepare();
}

void Manager::Finalise() {
  LOG_TRACE();
  for (const ReportPtr& report : objects_) report->Finalise();
}

void Manager::FlushReports() {
  LOG_TRACE();
  // Whether the passes end or a write-out throws, no one is to wait for this thread afterwards.
  struct Ending {
    Manager& manager;
    ~Ending() { manager.EndFlushing(); }
  } ending{*this};
  while (WaitForReadyReports()) FlushReadyReports();
  // The stop was seen: whatever became ready before it is written now.
  FlushReadyReports();
}

void Manager::EndFlushing() {
  {
    std::lock_guard<std::mutex> lock(Report::report_mutex);
    writing_ = nullptr;
    flushing_ended_ = true;
  }
  reports_written_.notify_all();
}

bool Manager::WaitForReadyReports() {
  std::unique_lock<std::mutex> lock(Report::report_mutex);
  // The condition is checked once on entry and again at every wake-up.
  bool entered = false;
  report_ready_.wait(lock, [this, &entered] {
    if (entered) ++wake_ups_;
    entered = true;
    return !keep_flushing_ || AnyReportReady();
  });
  return keep_flushing_;
}

int Manager::report_thread_wake_ups() const {
  std::lock_guard<std::mutex> lock(Report::report_mutex);
  return wake_ups_;
}

void Manager::FlushReadyReports() {
  while (true) {
    Report* report = nullptr;
    {
      std::lock_guard<std::mutex> lock(Report::report_mutex);
      if (ready_reports_.empty()) break;
      report = ready_reports_.front();
      ready_reports_.pop_front();
      writing_ = report;
    }
    // Text added by the model thread since the report was queued goes out with it.
    report->FlushCache();
    std::lock_guard<std::mutex> lock(Report::report_mutex);
    writing_ = nullptr;
    // A model thread may wait for this report's text to be out before the report's next step.
    reports_written_.notify_all();
  }
  std::lock_guard<std::mutex> lock(Report::report_mutex);
  reports_written_.notify_all();
}

void Manager::StopFlushing() {
  {
    // Under the mutex, so the report thread cannot miss the change between its check and its wait.
    std::lock_guard<std::mutex> lock(Report::report_mutex);
    QueueHeldReports(true);
    keep_flushing_ = false;
  }
  report_ready_.notify_all();
}

void Manager::NotifyReportReady() { report_ready_.notify_one(); }

bool Manager::ReportStepped(Report* report, bool was_ready) {
  bool closes_block = false;
  if (report->writes_to_standard_output()) {
    if (open_block_ != nullptr && open_block_ != report) {
      // Held once, in the order it became ready; its later steps join the same text.
      if (std::find(held_reports_.begin(), held_reports_.end(), report) == held_reports_.end())
        held_reports_.push_back(report);
      return false;
    }
    if (report->more_text_follows()) {
      open_block_ = report;
    } else if (open_block_ == report) {
      open_block_ = nullptr;
      closes_block = true;
    }
  }
  // Queued once until it is written, so reports reach the output in the order they became ready.
  bool queued = !was_ready;
  if (queued) ready_reports_.push_back(report);
  if (closes_block) queued = QueueHeldReports(false) || queued;
  return queued;
}

void Manager::WaitBeforeStepping(const Report& report) {
  // A thread that holds the mutex already would wait for itself.
  if (Report::HeldByThisThread()) return;
  std::unique_lock<std::mutex> lock(Report::report_mutex);
  // Once the report thread has stopped or ended, nothing more is written that could be waited for.
  reports_written_.wait(
      lock, [this, &report] { return !keep_flushing_ || flushing_ended_ || !QueuedAheadOfItsOutput(report); });
}

bool Manager::QueuedAheadOfItsOutput(const Report& report) const {
  if (!report.ready_for_writing()) return false;
  // The reports after its place in the queue, or every queued one while the report thread writes it.
  auto after = std::find(ready_reports_.begin(), ready_reports_.end(), &report);
  if (after != ready_reports_.end())
    ++after;
  else if (writing_ == &report)
    after = ready_reports_.begin();
  else
    return false;
  return std::any_of(after, ready_reports_.end(),
                     [&report](const Report* queued) { return queued != &report && SameOutput(*queued, report); });
}

bool Manager::QueueHeldReports(bool all) {
  bool queued = false;
  while (!held_reports_.empty() && (all || open_block_ == nullptr)) {
    Report* report = held_reports_.front();
    held_reports_.pop_front();
    ready_reports_.push_back(report);
    queued = true;
    if (report->more_text_follows()) open_block_ = report;
  }
  if (all) open_block_ = nullptr;
  return queued;
}

void Manager::set_report_suffix(const std::string& suffix) {
  std::unique_lock<std::mutex> lock(Report::report_mutex);
  WaitUntilWritten(lock);
  report_suffix_ = suffix;
}

void Manager::WaitUntilWritten() {
  std::unique_lock<std::mutex> lock(Report::report_mutex);
  WaitUntilWritten(lock);
}

bool Manager::WaitBeforeEnding(std::chrono::milliseconds limit) {
  if (Report::HeldByThisThread()) return true;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!flushing_ended_) {
    {
      // Only tried, never waited for: the report thread may hold the mutex for a write that does not end.
      std::unique_lock<std::mutex> lock(Report::report_mutex, std::try_to_lock);
      if (lock.owns_lock() && !AnyReportReady()) return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void Manager::WriteBeforeEnding() {
  WaitBeforeEnding();
  if (!Report::LockForEnding(kEndingLockWait)) return;
  // The trace first: the reports' text held for the run's end would have followed it.
  utilities::Logging::WritePendingOutput(true);
  if (writing_ != nullptr) writing_->WriteHeldText();
  for (Report* report : ready_reports_) report->WriteHeldText();
  for (Report* report : held_reports_) report->WriteHeldText();
  for (const ReportPtr& report : objects_) report->WriteHeldText();
}

bool Manager::FirstWriteOutTo(const std::string& file_name) {
  // Made absolute first: a relative name of a file that does not exist yet would come back unchanged.
  std::error_code failed;
  std::filesystem::path path = std::filesystem::absolute(file_name, failed);
  if (!failed) path = std::filesystem::weakly_canonical(path, failed);
  return written_files_.insert(failed ? file_name : path.string()).second;
}

void Manager::WaitUntilWritten(std::unique_lock<std::mutex>& lock) {
  // After the stop no report thread writes anything more, so there is nothing to wait for.
  reports_written_.wait(lock, [this] { return !keep_flushing_ || !AnyReportReady(); });
}

}  // namespace reports
}  // namespace korvel
