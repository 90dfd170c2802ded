/*
 * Resolves a step's process labels into processes while building and finds the mortality block,
 * which runs from the first to the last mortality process. A year runs in this order: the step
 * executors' PreExecute, then each process with its subscribers. The block executors' PreExecute
 * comes just before the block's first process, and their Execute just after its last. The step
 * executors' Execute comes at the end. Initialisation phases keep their own resolved list per
 * phase label, run without year or subscribers, with the initialisation executors after each
 * list's block_end. The Run templates take a no-op or a finite-values check, called after each
 * process and executor.
 */
#include "TimeSteps/TimeStep.h"

#include "Model/Model.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Processes/Manager.h"
#include "TimeSteps/FiniteValuesCheck.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {

TimeStep::TimeStep() {
  LOG_TRACE();
  parameters_.Bind<std::string>(
      "label", &label_,
      "The time step's name, by which the model's time_steps and the blocks that work in it refer to it");
  parameters_.Bind<std::string>("processes", &process_labels_,
                                "The labels of the processes the time step runs, in this order; observations at the "
                                "time step and derived quantities see the stock around its block from the first to the "
                                "last mortality process (the whole step when it has none)",
                                parameterlist::Presence::kRequired);
}

void TimeStep::Build() {
  processes::Manager& manager = processes::Manager::Instance();
  for (const std::string& label : process_labels_) {
    std::shared_ptr<Process> process = manager.GetProcess(label);
    if (!process) LOG_FATAL_P("processes") << ObjectsFinder::NamesNo("process", label, manager.labels());
    processes_.push_back(process);
    // Subscribers are looked up once for this step's label and kept at the same index as their
    // process, which Run relies on.
    process_subscribers_.push_back(process->SubscribersFor(label_));
  }
  LOG_INFO() << "Time step " << label_ << " has " << processes_.size() << " processes";

  // The mortality block runs from the first to the last mortality process; without one it is the whole step.
  const std::size_t count = processes_.size();
  // start begins at count to mean none found, and end at the last index, so a step with no
  // mortality process is one whole block. For processes [recruit, mort, age, mort2] the block has
  // start 1 and end 3; for [recruit, age] it has start 0 and end 1.
  std::size_t start = count;
  std::size_t end = count - 1;
  for (std::size_t i = 0; i < count; ++i) {
    if (processes_[i]->is_mortality_process()) {
      end = i;
      if (start == count) start = i;
    }
  }
  if (start == count) start = 0;
  mortality_block_start_ = start;
  mortality_block_end_ = end;
}

bool TimeStep::RunsBlockExecutorsBefore(const std::string& process_label) const {
  for (std::size_t i = 0; i < processes_.size(); ++i)
    if (processes_[i]->label() == process_label) return mortality_block_end_ < i;
  return false;
}

void TimeStep::Execute(unsigned year) { Run(year, timesteps::NoCheck()); }

void TimeStep::ExecuteChecked(unsigned year) { Run(year, timesteps::FiniteValuesCheck(year, label_)); }

template <typename Check>
void TimeStep::Run(unsigned year, const Check& check) {
  LOG_TRACE();
  const Executors& step_executors = executors_[year];
  const Executors& block_executors = block_executors_[year];

  for (const auto& executor : step_executors) executor->PreExecute();
  for (std::size_t i = 0; i < processes_.size(); ++i) {
    // Block executors prepare just before the block's first process and execute right after its
    // last, so they see the stock around the mortality block.
    if (i == mortality_block_start_)
      for (const auto& executor : block_executors) executor->PreExecute();
    processes_[i]->Execute(year, process_subscribers_[i]);
    // Checking right after each process ties a value that is not finite to the process that made
    // it.
    check.AfterProcess(*processes_[i]);
    if (i == mortality_block_end_) {
      for (const auto& executor : block_executors) {
        executor->Execute();
        check.AfterExecutor(*executor);
      }
    }
  }
  for (const auto& executor : step_executors) {
    executor->Execute();
    check.AfterExecutor(*executor);
  }
}

void TimeStep::Subscribe(std::shared_ptr<base::Executor> executor, unsigned year) {
  executors_.Extend(year).push_back(executor);
}

void TimeStep::SubscribeToBlock(std::shared_ptr<base::Executor> executor, unsigned year) {
  block_executors_.Extend(year).push_back(executor);
}

void TimeStep::SubscribeToBlock(std::shared_ptr<base::Executor> executor) {
  // One subscription for each year in the model's list of years.
  for (unsigned year : Model::Instance()->years()) block_executors_.Extend(year).push_back(executor);
}

void TimeStep::SubscribeToInitialisationBlock(std::shared_ptr<base::Executor> executor) {
  initialisation_executors_.push_back(executor);
}

bool TimeStep::IsProcessDefined(const std::string& label) {
  return processes::Manager::Instance().GetProcess(label) != nullptr;
}

void TimeStep::SetInitialisationProcessLabels(const std::string& phase_label, const std::vector<std::string>& labels) {
  // A second call for the same phase replaces its labels.
  initialisation_process_labels_[phase_label] = labels;
}

std::vector<std::string> TimeStep::GetInitialisationProcessLabels(const std::string& phase_label) const {
  auto found = initialisation_process_labels_.find(phase_label);
  // A copy of the labels is returned, and an empty vector for a phase not set.
  return found == initialisation_process_labels_.end() ? std::vector<std::string>() : found->second;
}

void TimeStep::BuildInitialisationProcesses() {
  processes::Manager& manager = processes::Manager::Instance();
  for (const auto& entry : initialisation_process_labels_) {
    const std::string& phase_label = entry.first;
    // operator[] creates the list if absent, so a pointer already handed out by
    // InitialisationListFor is filled in place; map nodes keep their addresses.
    InitialisationList& list = initialisation_lists_[phase_label];
    list.phase_label = phase_label;
    // A step listed twice in the model's time steps is resolved twice; its list must not double.
    list.processes.clear();
    for (const std::string& label : entry.second) {
      std::shared_ptr<Process> process = manager.GetProcess(label);
      if (!process)
        LOG_FATAL() << "The initialisation phase " << phase_label << " for the time step " << label_
                    << ObjectsFinder::NamesNo("process", label, manager.labels());
      list.processes.push_back(process);
    }
    // block_end starts at the last index and moves to the last mortality process: labels [a, m, b]
    // with only m a mortality process give 1.
    list.block_end = static_cast<unsigned>(entry.second.size()) - 1;
    for (unsigned k = 0; k < list.processes.size(); ++k)
      if (list.processes[k]->is_mortality_process()) list.block_end = k;
  }
}

const TimeStep::InitialisationList& TimeStep::GetInitialisationList(const std::string& phase_label) const {
  // A function-local static gives a lasting empty list, so the returned reference stays valid
  // after the call.
  static const InitialisationList none;
  auto found = initialisation_lists_.find(phase_label);
  return found == initialisation_lists_.end() ? none : found->second;
}

const TimeStep::InitialisationList* TimeStep::InitialisationListFor(const std::string& phase_label) {
  // The list is created on demand with its phase label set, so BuildInitialisationProcesses later
  // fills this same node.
  InitialisationList& list = initialisation_lists_[phase_label];
  list.phase_label = phase_label;
  return &list;
}

void TimeStep::ExecuteForInitialisation(const InitialisationList& list) {
  RunForInitialisation(list, timesteps::NoCheck());
}

void TimeStep::ExecuteForInitialisationChecked(const InitialisationList& list, unsigned phase_year) {
  RunForInitialisation(list, timesteps::FiniteValuesCheck(phase_year, list.phase_label, label_));
}

template <typename Check>
void TimeStep::RunForInitialisation(const InitialisationList& list, const Check& check) {
  LOG_INFO() << "Executing for initialisation phase: " << list.phase_label << " with "
             << initialisation_executors_.size() << " executors";
  LOG_INFO() << "initialisation_block_end_process_index_: " << list.block_end;

  // No executor subscribed to a process runs during initialisation.
  for (unsigned k = 0; k < list.processes.size(); ++k) {
    // Year 0 and no subscribers: executors subscribed to a process do not run during
    // initialisation.
    list.processes[k]->Execute(0, nullptr);
    check.AfterProcess(*list.processes[k]);
    // Initialisation executors run after the block_end process, once per pass over the list.
    if (k == list.block_end) {
      for (const auto& executor : initialisation_executors_) {
        executor->Execute();
        check.AfterExecutor(*executor);
      }
    }
  }
}

}  // namespace korvel
