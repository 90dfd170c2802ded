#include "Reports/Report.h"

#include <algorithm>
#include <fstream>
#include <iostream>

#include "Reports/Manager.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {

std::mutex Report::report_mutex;

Report::Report() {
  parameters_.Bind<std::string>("label", &label_, "Label");
  parameters_.Bind<std::string>("type", &type_, "Type");
  parameters_.Bind<std::string>("time_step", &time_step_, "Time Step label", "");
  parameters_.Bind<unsigned>("years", &years_, "Years", parameterlist::Presence::kOptional);
  parameters_.Bind<std::string>("file_name", &file_name_, "File Name", "");
  parameters_.Bind<bool>("overwrite", &overwrite_, "Overwrite file", true);
}

void Report::Validate() {
  parameters_.Populate();
  DoValidate();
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
  bool became_ready = false;
  {
    std::lock_guard<std::mutex> lock(report_mutex);
    bool was_ready = ready_for_writing_;
    step();
    // Queued once until it is written, so reports reach the output in the order they became ready.
    became_ready = ready_for_writing_ && !was_ready;
    if (became_ready) reports::Manager::Instance().QueueReadyReport(this);
  }
  // The report thread sleeps until a report is ready; tell it this one is.
  if (became_ready) reports::Manager::Instance().NotifyReportReady();
}

bool Report::HasYear(unsigned year) const { return std::find(years_.begin(), years_.end(), year) != years_.end(); }

void Report::FlushCache() {
  std::lock_guard<std::mutex> lock(report_mutex);

  if (!file_name_.empty()) {
    const std::string& suffix = reports::Manager::Instance().report_suffix();
    // A new run or a new simulation candidate starts its file afresh; later write-outs append.
    bool truncate = overwrite_ && (!file_written_ || suffix != last_suffix_);
    std::string full_name = file_name_ + suffix;
    std::ofstream file(full_name, truncate ? std::ios::out | std::ios::trunc : std::ios::out | std::ios::app);
    if (!file.is_open()) LOG_FATAL() << "Unable to open file: " << full_name;
    last_suffix_ = suffix;
    file_written_ = true;
    file << cache_.str();
    file.close();
  } else {
    // One piece, so that log lines of the model thread cannot split a report.
    std::string text = cache_.str();
    if (!more_text_follows_) {
      if (!skip_end_tag_) text += "*end\n";
      text += "\n";
    }
    std::cout << text;
    std::cout.flush();
  }

  cache_.str("");
  cache_.clear();
  ready_for_writing_ = false;
}

}  // namespace korvel
