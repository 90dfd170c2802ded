// The base of the objects the simulation run could change after each model year. No configuration block creates
// one, so the simulates manager stays empty; the keywords are those of a project.
#ifndef KORVEL_SIMULATES_SIMULATE_H_
#define KORVEL_SIMULATES_SIMULATE_H_

#include <string>
#include <vector>

#include "BaseClasses/Object.h"

namespace korvel {

class Simulate : public base::Object {
 public:
  Simulate();
  ~Simulate() override = default;

  // Populates the parameters, then the type's checks.
  void Validate();
  void Build() { DoBuild(); }
  void Reset() { DoReset(); }

 protected:
  virtual void DoValidate() = 0;
  virtual void DoBuild() = 0;
  virtual void DoReset() = 0;

  std::vector<unsigned> years_;
  std::string parameter_;
};

}  // namespace korvel

#endif  // KORVEL_SIMULATES_SIMULATE_H_
