// The base of every initialisation phase: one stage of building the starting population before the first year.
#ifndef KORVEL_INITIALISATIONPHASES_INITIALISATIONPHASE_H_
#define KORVEL_INITIALISATIONPHASES_INITIALISATIONPHASE_H_

#include <string>

#include "BaseClasses/Object.h"

namespace korvel {

class DerivedQuantity;

class InitialisationPhase : public base::Object {
 public:
  // Binds the keywords every phase accepts: label and type.
  InitialisationPhase();
  ~InitialisationPhase() override = default;

  // Populates the parameters, then runs the phase's own checks.
  void Validate();
  // Sets the phase's process list in every time step.
  void Build() { DoBuild(); }
  // A phase keeps nothing from one model run to the next.
  void Reset() {}
  // Runs the whole phase once.
  virtual void Execute() = 0;
  // How many times each year of the phase runs the process, over its time steps, once the phases have built and
  // their process lists are resolved; 0 for a phase that runs no process.
  virtual unsigned RunsPerYear(const std::string& /*process_label*/) const { return 0; }
  // Warns where B0, the quantity's value at the end of this phase (at position phase of the ordered phases) in the
  // run just made, is off the equilibrium the phase heads for; run says which run that is, or is empty. Nothing for
  // a phase that runs no years of its own.
  virtual void WarnIfOffEquilibrium(unsigned /*phase*/, const DerivedQuantity& /*quantity*/,
                                    const std::string& /*run*/) const {}

 protected:
  virtual void DoValidate() = 0;
  virtual void DoBuild() = 0;
};

}  // namespace korvel

#endif  // KORVEL_INITIALISATIONPHASES_INITIALISATIONPHASE_H_
