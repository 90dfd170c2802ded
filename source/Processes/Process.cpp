#include "Processes/Process.h"

namespace korvel {

Process::Process() {
  parameters_.Bind<std::string>("label", &label_, "Label");
  parameters_.Bind<std::string>("type", &type_, "Type", "");
  parameters_.Bind<bool>("print_report", &print_report_, "Print parameter report", false);
}

void Process::Validate() {
  parameters_.Populate();
  DoValidate();
}

void Process::Execute(unsigned year, const std::string& time_step_label) {
  // Most processes have no subscriber: skip the look-ups entirely.
  if (executors_.empty()) {
    DoExecute();
    return;
  }
  const std::vector<std::shared_ptr<base::Executor>>* executors = nullptr;
  auto for_year = executors_.find(year);
  if (for_year != executors_.end()) {
    auto for_step = for_year->second.find(time_step_label);
    if (for_step != for_year->second.end()) executors = &for_step->second;
  }
  if (executors != nullptr)
    for (const auto& executor : *executors) executor->PreExecute();
  DoExecute();
  if (executors != nullptr)
    for (const auto& executor : *executors) executor->Execute();
}

void Process::Subscribe(unsigned year, const std::string& time_step_label, std::shared_ptr<base::Executor> executor) {
  executors_[year][time_step_label].push_back(executor);
}

}  // namespace korvel
