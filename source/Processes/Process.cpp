#include "Processes/Process.h"

namespace korvel {

Process::Process() {
  parameters_.Bind<std::string>("label", &label_,
                                "The process's name, by which time steps, observations and estimates refer to it");
  parameters_.Bind<std::string>("type", &type_,
                                "The kind of process: after @process the whole sub-type (mortality_constant_rate); "
                                "after @ageing, @maturation, @mortality or @recruitment the part after that keyword "
                                "(constant_rate), or none where the keyword alone is the kind",
                                "");
  parameters_.Bind<bool>("print_report", &print_report_, "Accepted and kept, but no run reads it: it prints nothing",
                         false);
}

void Process::Validate() {
  parameters_.Populate();
  DoValidate();
}

void Process::Execute(unsigned year, const std::string& time_step_label) {
  auto found = executors_.find(time_step_label);
  Execute(year, found == executors_.end() ? nullptr : &found->second);
}

void Process::Execute(unsigned year, const Subscribers* subscribers) {
  if (subscribers == nullptr) {
    DoExecute();
    return;
  }
  const Executors& executors = (*subscribers)[year];
  for (const auto& executor : executors) executor->PreExecute();
  DoExecute();
  for (const auto& executor : executors) executor->Execute();
}

void Process::Subscribe(unsigned year, const std::string& time_step_label, std::shared_ptr<base::Executor> executor) {
  executors_[time_step_label].Extend(year).push_back(executor);
}

const Process::Subscribers* Process::SubscribersFor(const std::string& time_step_label) {
  return &executors_[time_step_label];
}

}  // namespace korvel
