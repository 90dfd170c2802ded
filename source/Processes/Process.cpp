#include "Processes/Process.h"

#include <algorithm>

#include "Partition/Partition.h"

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

void Process::Build() {
  changed_numbers_.clear();
  DoBuild();
}

void Process::Changes(const std::vector<std::string>& category_labels) {
  for (const std::string& label : category_labels) {
    const partition::Category& record = Partition::Instance().category(label);
    AddChanged(record, 0, record.data_.size() - 1);
  }
}

void Process::Changes(const std::vector<std::string>& category_labels, unsigned age) {
  for (const std::string& label : category_labels) {
    const partition::Category& record = Partition::Instance().category(label);
    const std::size_t position = age - record.min_age_;
    AddChanged(record, position, position);
  }
}

void Process::AddChanged(const partition::Category& record, std::size_t first, std::size_t last) {
  auto place = std::lower_bound(
      changed_numbers_.begin(), changed_numbers_.end(), record.name_,
      [](const ChangedNumbers& changed, const std::string& name) { return changed.record->name_ < name; });
  if (place != changed_numbers_.end() && place->record == &record) {
    place->first = std::min(place->first, first);
    place->last = std::max(place->last, last);
    return;
  }
  changed_numbers_.insert(place, ChangedNumbers{&record, first, last});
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
