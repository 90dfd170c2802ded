// Ends a run whose values are reported when a process leaves a number at age that is not finite in the partition,
// or a derived quantity records a value that is not finite: printed, it would read as inf or nan and pass for a
// result. The message names where the model stands and is located at the block that made the value.
#ifndef KORVEL_TIMESTEPS_FINITEVALUESCHECK_H_
#define KORVEL_TIMESTEPS_FINITEVALUESCHECK_H_

#include <string>

#include "BaseClasses/Executor.h"
#include "Processes/Process.h"

namespace korvel {
namespace timesteps {

class FiniteValuesCheck {
 public:
  // A year of the model or of the projection.
  FiniteValuesCheck(unsigned year, const std::string& time_step_label);
  // A year of an initialisation phase, counted from 1.
  FiniteValuesCheck(unsigned phase_year, const std::string& phase_label, const std::string& time_step_label);

  // After the process has run: the numbers at age it may have changed. Every number was finite before it ran, so
  // the first that is not is the one a scan of the whole partition would find.
  void AfterProcess(const Process& process) const;
  // After the executor has run: the value it recorded, if any.
  void AfterExecutor(const base::Executor& executor) const;

 private:
  // "in year 2000, time step one", or "in year 2 of the initialisation phase warm_up, time step one".
  std::string Where() const;

  unsigned year_;
  const std::string* phase_label_;
  const std::string& time_step_label_;
};

// Checks nothing: the time step's loop with it is the loop of a search's model runs.
struct NoCheck {
  void AfterProcess(const Process&) const {}
  void AfterExecutor(const base::Executor&) const {}
};

}  // namespace timesteps
}  // namespace korvel

#endif  // KORVEL_TIMESTEPS_FINITEVALUESCHECK_H_
