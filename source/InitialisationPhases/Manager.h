// Owns the initialisation phases, puts them in the model's order and runs them at the start of every model run.
#ifndef KORVEL_INITIALISATIONPHASES_MANAGER_H_
#define KORVEL_INITIALISATIONPHASES_MANAGER_H_

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BaseClasses/Manager.h"
#include "InitialisationPhases/InitialisationPhase.h"

namespace korvel {
namespace initialisationphases {

class Manager : public oldbase::Manager<initialisationphases::Manager, InitialisationPhase> {
 public:
  Manager() = default;
  ~Manager() override = default;

  void RemoveAllObjects() override;
  // Builds every phase, orders them by the model's "initialisation_phases", then resolves the time steps'
  // process lists of every phase.
  void Build() override;
  // Runs every ordered phase once, in order.
  void Execute();

  // True when any phase, listed or not, has this label.
  bool IsPhaseDefined(const std::string& label) const;
  // The first position of the label among the ordered phases; a phase that is not listed is an error.
  unsigned GetPhaseIndex(const std::string& label) const;

  unsigned current_phase_index() const { return current_phase_index_; }
  unsigned last_executed_phase_index() const { return last_executed_phase_index_; }
  const std::vector<std::shared_ptr<InitialisationPhase>>& ordered_phases() const { return ordered_phases_; }

  // A recruitment that builds after the phases takes B0 from the quantity's last value in the phase at this
  // position: only such a phase's end is judged for its equilibrium, not a warm-up before it, whose end no result
  // rests on.
  void TakesB0From(unsigned phase, const DerivedQuantity& quantity);
  // Warns of each phase B0 is taken from that ends off its equilibrium in the run just made; run names the run
  // ("in the run of the estimate values at line 3 of file f (-i)"), or is empty where the run mode reports one.
  void WarnOfPhasesOffEquilibrium(const std::string& run) const;

 private:
  unsigned current_phase_index_ = 0;
  unsigned last_executed_phase_index_ = 0;
  std::vector<std::shared_ptr<InitialisationPhase>> ordered_phases_;
  // The positions B0 is taken from, each with the quantity it is read from, each pair once.
  std::vector<std::pair<unsigned, const DerivedQuantity*>> b0_phases_;
};

}  // namespace initialisationphases
}  // namespace korvel

#endif  // KORVEL_INITIALISATIONPHASES_MANAGER_H_
