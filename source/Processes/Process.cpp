/*
 * Holds what every process kind shares. The constructor binds the label, type and print_report
 * parameters, and Validate fills them before the kind's own DoValidate. Build clears the record of
 * changed numbers, then lets the kind fill it through Changes while it builds, then warns when no
 * time step or initialisation phase runs the process. Execute wraps the kind's DoExecute between
 * the PreExecute and Execute of the executors subscribed for that year and time step. The
 * time-step and initialisation-phase managers are read as singletons, so their steps and phases
 * must be built before these checks run.
 */
#include "Processes/Process.h"

#include <algorithm>
#include <boost/algorithm/string/join.hpp>

#include "InitialisationPhases/Manager.h"
#include "Partition/Partition.h"
#include "TimeSteps/Manager.h"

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
  // Cleared first so that a second build starts from nothing instead of merging with the ranges of
  // the first.
  changed_numbers_.clear();
  DoBuild();
  // It would be validated, built and reset, and change nothing.
  if (!IsRun()) LOG_WARNING() << RunByNoTimeStep();
}

bool Process::IsRun() const {
  const timesteps::Manager& time_steps = timesteps::Manager::Instance();
  // Any time step that lists the process by label is enough.
  if (!time_steps.GetTimeStepIndexesForProcess(label_).empty()) return true;
  // An initialisation phase may insert it into a step that does not list it.
  for (const auto& phase : initialisationphases::Manager::Instance().ordered_phases()) {
    for (const auto& time_step : time_steps.ordered_time_steps()) {
      // Matched by object identity, since initialisation lists hold the processes themselves.
      for (const std::shared_ptr<Process>& process : time_step->GetInitialisationList(phase->label()).processes)
        if (process.get() == this) return true;
    }
  }
  return false;
}

std::string Process::RunByNoTimeStep() const {
  std::vector<std::string> labels;
  for (const auto& time_step : timesteps::Manager::Instance().ordered_time_steps())
    labels.push_back(time_step->label());
  return parameters_.header_location() + ": the process " + label_ +
         " is run by no time step, so it would change nothing: list it in the processes of a time step (the model's "
         "time "
         "steps are " +
         boost::algorithm::join(labels, ", ") + ")";
}

void Process::RequireATimeStep(const utilities::logging::Origin& caller) const {
  if (timesteps::Manager::Instance().GetTimeStepIndexesForProcess(label_).empty())
    LOG_FATAL_FOR(caller) << RunByNoTimeStep();
}

void Process::RequireOnePerTimeStep(const std::string& keyword, std::size_t count, bool given,
                                    const utilities::logging::Origin& caller) const {
  const timesteps::Manager& time_steps = timesteps::Manager::Instance();
  const std::vector<unsigned> indexes = time_steps.GetTimeStepIndexesForProcess(label_);
  // A count equal to the number of running steps passes, including no values for no steps.
  // Otherwise a process that no step runs is reported for that alone before the count is compared.
  if (count == indexes.size()) return;
  RequireATimeStep(caller);
  std::vector<std::string> running;
  for (unsigned index : indexes) running.push_back(time_steps.ordered_time_steps()[index]->label());
  // With steps one and three running it, this reads "2 time steps run it (one, three)".
  const std::string steps = std::to_string(indexes.size()) +
                            (indexes.size() == 1 ? " time step runs" : " time steps run") + " it (" +
                            boost::algorithm::join(running, ", ") + ")";
  // Without the keyword, the single default value fits only one step, so the message asks for the
  // keyword itself.
  if (!given) {
    LOG_FATAL_FOR(caller) << parameters_.header_location() << ": the process " << label_ << " has no " << keyword
                          << ", which it then takes to be one value for the one time step that runs it, but " << steps
                          << ": give " << keyword << ", one value per time step that runs it, in the model's order";
  }
  LOG_FATAL_FOR(caller) << parameters_.location(keyword) << ": " << count << (count == 1 ? " value is" : " values are")
                        << " given, one per time step that runs the process " << label_ << ", but " << steps;
}

void Process::Changes(const std::vector<std::string>& category_labels) {
  for (const std::string& label : category_labels) {
    const partition::Category& record = Partition::Instance().category(label);
    // Covers every position of the category's data_, from the first age to the last.
    AddChanged(record, 0, record.data_.size() - 1);
  }
}

void Process::Changes(const std::vector<std::string>& category_labels, unsigned age) {
  for (const std::string& label : category_labels) {
    const partition::Category& record = Partition::Instance().category(label);
    // Positions count from the category's minimum age: with min_age_ 1, age 3 is position 2.
    const std::size_t position = age - record.min_age_;
    AddChanged(record, position, position);
  }
}

void Process::AddChanged(const partition::Category& record, std::size_t first, std::size_t last) {
  // Keeps changed_numbers_ sorted by category name, so a binary search finds where a record goes.
  auto place = std::lower_bound(
      changed_numbers_.begin(), changed_numbers_.end(), record.name_,
      [](const ChangedNumbers& changed, const std::string& name) { return changed.record->name_ < name; });
  // The same record widens its range: [0,5] merged with [3,8] becomes [0,8], so each category
  // appears once.
  if (place != changed_numbers_.end() && place->record == &record) {
    place->first = std::min(place->first, first);
    place->last = std::max(place->last, last);
    return;
  }
  changed_numbers_.insert(place, ChangedNumbers{&record, first, last});
}

void Process::Execute(unsigned year, const std::string& time_step_label) {
  auto found = executors_.find(time_step_label);
  // A time step with nothing subscribed runs the process alone.
  Execute(year, found == executors_.end() ? nullptr : &found->second);
}

void Process::Execute(unsigned year, const Subscribers* subscribers) {
  if (subscribers == nullptr) {
    DoExecute();
    return;
  }
  const Executors& executors = (*subscribers)[year];
  // Every PreExecute runs before the process changes the partition and every Execute after, each
  // in subscription order.
  for (const auto& executor : executors) executor->PreExecute();
  DoExecute();
  for (const auto& executor : executors) executor->Execute();
}

void Process::Subscribe(unsigned year, const std::string& time_step_label, std::shared_ptr<base::Executor> executor) {
  executors_[time_step_label].Extend(year).push_back(executor);
}

const Process::Subscribers* Process::SubscribersFor(const std::string& time_step_label) {
  // Creating the entry here gives the time step the same Subscribers object that later Subscribe
  // calls fill.
  return &executors_[time_step_label];
}

}  // namespace korvel
