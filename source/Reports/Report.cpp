#include "Reports/Report.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <system_error>
#include <thread>

#include "Reports/Manager.h"
#include "Utilities/EarlyEnd.h"
#include "Utilities/FileIdentity.h"
#include "Utilities/InputFiles.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {

namespace {

// What the system said about the last failed file operation, as " (reason)", or nothing when it said nothing.
std::string FailureReason() {
  if (errno == 0) return "";
  return " (" + std::generic_category().message(errno) + ")";
}

thread_local bool holds_report_mutex = false;

}  // namespace

std::mutex Report::report_mutex;

Report::Lock::Lock() : lock_(report_mutex) { holds_report_mutex = true; }

Report::Lock::~Lock() { holds_report_mutex = false; }

bool Report::HeldByThisThread() { return holds_report_mutex; }

bool Report::LockForEnding(std::chrono::milliseconds limit) {
  if (holds_report_mutex) return true;
  // Only tried, never waited for: a thread that holds the mutex for longer than a moment may never let it go.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!report_mutex.try_lock()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  holds_report_mutex = true;
  return true;
}

Report::Report() {
  parameters_.Bind<std::string>("label", &label_, "The report's name, with which its text opens");
  parameters_.Bind<std::string>("type", &type_,
                                "What the report writes, one of the sub-types that korvel -q report lists");
  parameters_.Bind<std::string>("time_step", &time_step_,
                                "For a partition or estimable report, the time step after which it writes in each of "
                                "its years; the other reports ignore it",
                                "");
  parameters_.Bind<unsigned>("years", &years_,
                             "For a partition or estimable report, the years in which it writes (none: it never "
                             "writes); the other reports ignore them",
                             parameterlist::Presence::kOptional);
  parameters_.Bind<std::string>("file_name", &file_name_,
                                "The file the report writes to instead of standard output, from the working directory. "
                                "A simulation run (-s N) writes its simulated_observation reports alone, each "
                                "candidate's to this name with the candidate's number as a suffix, padded with zeros "
                                "to as many digits as N + 1 has (.1 to .3 for -s 3, .01 to .09 for -s 9)",
                                "");
  parameters_.Bind<bool>(
      "overwrite", &overwrite_,
      "true: the run's first write-out to file_name starts the file afresh; false: it is added to what the file held",
      true);
}

void Report::Validate() {
  parameters_.Populate();
  DoValidate();
}

void Report::SettleOutput(const std::string& first_suffix) {
  file_is_standard_output_ = false;
  if (file_name_.empty() || !first_suffix.empty()) return;
  const std::optional<utilities::FileIdentity> file = utilities::FileIdentity::Of(file_name_);
  file_is_standard_output_ = file && file == utilities::FileIdentity::OfStandardOutput();
}

bool Report::WritesIn(RunMode::Type run_mode) const {
  if ((run_mode_ & run_mode) == run_mode) return true;
  return run_mode == RunMode::kEstimation && (run_mode_ & RunMode::kBasic) == RunMode::kBasic;
}

void Report::Prepare() {
  RunLocked([this] { DoPrepare(); });
}
void Report::Execute() {
  RunLocked([this] { DoExecute(); });
}
void Report::Finalise() {
  RunLocked([this] { DoFinalise(); });
}

void Report::RunLocked(const std::function<void()>& step) {
  // The report's earlier text first goes out ahead of what it is to follow; a signal that ends the run meanwhile
  // leaves the model thread running, and it fills no more reports.
  reports::Manager::Instance().WaitBeforeStepping(*this);
  utilities::EarlyEnd::WaitIfEndingElsewhere();
  bool queued = false;
  {
    Lock lock;
    bool was_ready = ready_for_writing_;
    step();
    CloseTextForStandardOutput();
    if (ready_for_writing_) queued = reports::Manager::Instance().ReportStepped(this, was_ready);
  }
  // The report thread sleeps until a report is ready; tell it one is.
  if (queued) reports::Manager::Instance().NotifyReportReady();
}

bool Report::HasYear(unsigned year) const { return std::find(years_.begin(), years_.end(), year) != years_.end(); }

void Report::FlushCache() {
  Lock lock;

  if (!writes_to_standard_output()) {
    WriteToFile(cache_.str());
  } else {
    WriteCacheToStandardOutput();
    utilities::Logging::Instance().FlushStandardOutput();
  }
  EmptyCache();
}

void Report::WriteHeldText() {
  if (!writes_to_standard_output() || cache_.tellp() <= 0) return;
  if (!ready_for_writing_) {
    if (!holds_text_to_end_) return;
    ready_for_writing_ = true;
    CloseTextForStandardOutput();
  }
  WriteCacheToStandardOutput();
  // A failed write is not reported here: the run is ending already.
  std::cout.flush();
  EmptyCache();
}

void Report::WriteCacheToStandardOutput() {
  // Text held back for standard output before the report was made goes out before it.
  utilities::Logging::WritePendingOutput();
  // One piece, so that log lines of the model thread cannot split a report.
  std::cout << cache_.str();
}

void Report::EmptyCache() {
  cache_.str("");
  cache_.clear();
  closed_length_ = 0;
  ready_for_writing_ = false;
}

void Report::CloseTextForStandardOutput() {
  if (!writes_to_standard_output() || !ready_for_writing_ || more_text_follows_) return;
  const std::streamoff length = cache_.tellp();
  if (length <= closed_length_) return;
  // Each text that makes the report ready is closed when it is made, not when it is written out: a report run again
  // before the report thread reaches it then still shows two blocks, as it does when the thread is quicker, so the
  // output does not depend on the timing of the two threads.
  if (!skip_end_tag_) cache_ << "*end\n";
  cache_ << "\n";
  closed_length_ = cache_.tellp();
}

void Report::WriteToFile(const std::string& text) {
  reports::Manager& manager = reports::Manager::Instance();
  const std::string full_name = file_name_ + manager.report_suffix();
  RefuseFile(full_name, FileCheck::kWithoutOpening, KORVEL_CALLER());
  // Only the run's first write-out to a file may start it afresh: every other one, of this report or of another
  // sharing the file, appends, so that no report's text replaces another's.
  const bool truncate = manager.FirstWriteOutTo(full_name) && overwrite_;
  std::ofstream file = OpenFile(full_name, truncate ? std::ios::trunc : std::ios::app, KORVEL_CALLER());
  errno = 0;
  file << text;
  file.close();
  if (file.fail()) {
    LOG_FATAL_P("file_name") << ": report " << label_ << " could not write to its file " << full_name << FailureReason()
                             << "; its output is incomplete";
  }
}

void Report::CheckFile(const std::string& suffix, FileCheck check) const {
  if (writes_to_standard_output()) return;
  const std::string full_name = file_name_ + suffix;
  RefuseFile(full_name, check, KORVEL_CALLER());
  if (check != FileCheck::kOpening) return;
  std::error_code ignored;
  // Links followed: a symbolic link whose target does not exist makes the target, not the link.
  const bool existed = std::filesystem::exists(std::filesystem::status(full_name, ignored));
  // Opened to append, so an existing file keeps what it holds; a file made here is removed again, so that a report
  // that writes nothing in this run leaves no file behind, and a link is left as it was.
  OpenFile(full_name, std::ios::app, KORVEL_CALLER()).close();
  if (existed) return;
  std::error_code unresolved;
  const std::filesystem::path made = std::filesystem::canonical(full_name, unresolved);
  if (!unresolved) std::filesystem::remove(made, ignored);
}

std::ofstream Report::OpenFile(const std::string& full_name, std::ios::openmode mode,
                               const utilities::logging::Origin& caller) const {
  errno = 0;
  std::ofstream file(full_name, std::ios::out | mode);
  if (!file.is_open()) {
    LOG_FATAL_P_FOR(caller, "file_name") << ": report " << label_ << " cannot open its file " << full_name
                                         << " for writing" << FailureReason();
  }
  return file;
}

void Report::RefuseFile(const std::string& full_name, FileCheck check, const utilities::logging::Origin& caller) const {
  // A file that does not exist yet is made by the first write-out.
  const std::optional<utilities::FileIdentity> file = utilities::FileIdentity::Of(full_name);
  if (!file) return;
  const std::optional<utilities::InputFiles::Reading> reading = utilities::InputFiles::Find(*file);
  if (reading &&
      (check != FileCheck::kConfiguration || reading->source == utilities::InputFiles::Source::kConfiguration)) {
    LOG_FATAL_P_FOR(caller, "file_name") << ": report " << label_ << " cannot write to " << full_name
                                         << ", which this run reads as " << reading->read_as
                                         << ". Please give the report a file of its own";
  }
  if (check == FileCheck::kConfiguration) return;
  // Outside a simulation SettleOutput has taken such a file as standard output; a candidate's file is no block of
  // standard output, and opened anew it would write over what standard output holds.
  if (file == utilities::FileIdentity::OfStandardOutput()) {
    LOG_FATAL_P_FOR(caller, "file_name") << ": report " << label_ << " cannot write to " << full_name
                                         << ", which is this run's standard output. Please give the report a file of "
                                            "its own";
  }
  if (!file->IsRegularFileOrCharacterDevice()) {
    LOG_FATAL_P_FOR(caller, "file_name") << ": report " << label_ << " cannot write to " << full_name << ", which is "
                                         << file->KindInWords()
                                         << ". Please name a regular file, or a device such as /dev/null";
  }
}

}  // namespace korvel
