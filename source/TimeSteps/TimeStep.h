// One time step of a year: its processes in order and the executors run around them.
#ifndef KORVEL_TIMESTEPS_TIMESTEP_H_
#define KORVEL_TIMESTEPS_TIMESTEP_H_

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BaseClasses/Executor.h"
#include "BaseClasses/Object.h"
#include "Partition/Accessors/YearLists.h"
#include "Processes/Process.h"

namespace korvel {

class TimeStep : public base::Object {
  using Executors = std::vector<std::shared_ptr<base::Executor>>;
  using ExecutorsByYear = partition::accessors::YearLists<Executors>;

 public:
  TimeStep();
  ~TimeStep() override = default;

  void Validate() { parameters_.Populate(); }
  void Build();
  void Reset() {}
  void Execute(unsigned year);
  // The same, ending the run where a process or a derived quantity makes a value that is not finite: for the runs
  // whose values are reported, never for a search's.
  void ExecuteChecked(unsigned year);

  void Subscribe(std::shared_ptr<base::Executor> executor, unsigned year);
  void SubscribeToBlock(std::shared_ptr<base::Executor> executor, unsigned year);
  // Subscribes for every model year and every projection year.
  void SubscribeToBlock(std::shared_ptr<base::Executor> executor);
  void SubscribeToInitialisationBlock(std::shared_ptr<base::Executor> executor);

  // Whether a process has the label, for a phase that inserts it into a list before the lists are resolved.
  static bool IsProcessDefined(const std::string& label);
  void SetInitialisationProcessLabels(const std::string& phase_label, const std::vector<std::string>& labels);
  std::vector<std::string> GetInitialisationProcessLabels(const std::string& phase_label) const;
  void BuildInitialisationProcesses();

  // One phase's resolved processes and the position after which the initialisation executors run.
  struct InitialisationList {
    std::string phase_label;
    std::vector<std::shared_ptr<Process>> processes;
    unsigned block_end = 0;
  };
  // An empty list for a phase this step does not run.
  const InitialisationList& GetInitialisationList(const std::string& phase_label) const;
  // The list of a phase as BuildInitialisationProcesses will fill it: a phase finds its lists once, while it
  // builds, before they are resolved.
  const InitialisationList* InitialisationListFor(const std::string& phase_label);
  void ExecuteForInitialisation(const InitialisationList& list);
  // The same with the check of ExecuteChecked, in the phase's year counted from 1.
  void ExecuteForInitialisationChecked(const InitialisationList& list, unsigned phase_year);

  // Whether the step runs the executors of its block of mortality processes (derived quantities, observations at
  // the step), which follow the block's last process, before it runs the process; false when it does not run it.
  bool RunsBlockExecutorsBefore(const std::string& process_label) const;

  const std::vector<std::string>& process_labels() const { return process_labels_; }
  const std::vector<std::shared_ptr<Process>>& processes() const { return processes_; }

 private:
  // One year's processes and executors, with check's look after each process and each executor.
  template <typename Check>
  void Run(unsigned year, const Check& check);
  template <typename Check>
  void RunForInitialisation(const InitialisationList& list, const Check& check);

  std::vector<std::string> process_labels_;
  std::vector<std::shared_ptr<Process>> processes_;
  // The executors subscribed to each process for this step, found once while building.
  std::vector<const Process::Subscribers*> process_subscribers_;
  ExecutorsByYear executors_;
  ExecutorsByYear block_executors_;
  Executors initialisation_executors_;
  std::size_t mortality_block_start_ = 0;
  std::size_t mortality_block_end_ = 0;
  std::map<std::string, std::vector<std::string>> initialisation_process_labels_;
  std::map<std::string, InitialisationList> initialisation_lists_;
};

}  // namespace korvel

#endif  // KORVEL_TIMESTEPS_TIMESTEP_H_
