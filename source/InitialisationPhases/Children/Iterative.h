// A phase that runs the annual cycle a number of times, each time step running its own process list for this
// phase: the step's processes, with insertions and exclusions.
#ifndef KORVEL_INITIALISATIONPHASES_CHILDREN_ITERATIVE_H_
#define KORVEL_INITIALISATIONPHASES_CHILDREN_ITERATIVE_H_

#include <memory>
#include <string>
#include <vector>

#include "InitialisationPhases/InitialisationPhase.h"
#include "TimeSteps/TimeStep.h"

namespace korvel {
namespace initialisationphases {

class Iterative : public InitialisationPhase {
 public:
  Iterative();
  ~Iterative() override = default;

  // The years of this phase, each a pass over the ordered time steps.
  void Execute() override;
  unsigned RunsPerYear(const std::string& process_label) const override;
  // Warns, at the years line, where the quantity is still changing at the phase's end: too few years for the stock
  // to settle, so that B0 is off. The equilibrium it heads for is extrapolated from the phase's last five years,
  // or as many as it has. A phase of fewer than three years is judged by its last year's change, the first phase,
  // which starts from the empty partition, by whether its ages can have filled.
  void WarnIfOffEquilibrium(unsigned phase, const DerivedQuantity& quantity, const std::string& run) const override;

 protected:
  // "years" may be at most the model's limit of years; every "insert_processes" value must split into two or
  // three pieces.
  void DoValidate() override;
  // Gives every ordered time step its list for this phase: its processes, then the insertions, then the
  // exclusions, in that order, so an inserted process can be excluded again.
  void DoBuild() override;

 private:
  unsigned years_ = 0;
  std::vector<std::string> insert_processes_;
  std::vector<std::string> exclude_processes_;
  std::vector<std::shared_ptr<TimeStep>> time_steps_;
  // This phase's list of each of time_steps_, found while building and resolved by the time steps later.
  std::vector<const TimeStep::InitialisationList*> lists_;

  // Whether the phase runs an ageing process in any time step.
  bool AgesItsFish() const;
};

}  // namespace initialisationphases
}  // namespace korvel

#endif  // KORVEL_INITIALISATIONPHASES_CHILDREN_ITERATIVE_H_
