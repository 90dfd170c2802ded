// Holds the time steps in the model's order and runs one year of them.
#ifndef KORVEL_TIMESTEPS_MANAGER_H_
#define KORVEL_TIMESTEPS_MANAGER_H_

#include <memory>
#include <string>
#include <vector>

#include "BaseClasses/Manager.h"
#include "TimeSteps/TimeStep.h"

namespace korvel {
namespace timesteps {

class Manager : public oldbase::Manager<timesteps::Manager, TimeStep> {
 public:
  Manager();
  void RemoveAllObjects() override;
  // Validates every step, then orders them by the model's "time_steps".
  void Validate() override;

  // One year: each ordered step, then the reports filed after it.
  void Execute(unsigned year);
  // Years of one initialisation phase: the steps' phase process lists, without reports.
  void ExecuteInitialisation(const std::string& phase_label, unsigned years);
  // The same with the phase's list of each ordered step already found (TimeStep::InitialisationListFor).
  void ExecuteInitialisation(const std::vector<const TimeStep::InitialisationList*>& lists, unsigned years);

  std::shared_ptr<TimeStep> GetTimeStep(const std::string& label) const;
  unsigned GetTimeStepIndex(const std::string& label) const;
  unsigned GetTimeStepIndexForProcess(const std::string& process_label) const;
  std::vector<unsigned> GetTimeStepIndexesForProcess(const std::string& process_label) const;

  unsigned current_time_step() const { return current_time_step_; }
  const std::vector<std::shared_ptr<TimeStep>>& ordered_time_steps() const { return ordered_time_steps_; }

 private:
  std::vector<std::shared_ptr<TimeStep>> ordered_time_steps_;
  // The lists found for a phase given by its label.
  std::vector<const TimeStep::InitialisationList*> initialisation_lists_;
  unsigned current_time_step_ = 0;
};

}  // namespace timesteps
}  // namespace korvel

#endif  // KORVEL_TIMESTEPS_MANAGER_H_
