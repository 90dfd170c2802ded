// Owns the simulate objects and is the hook the simulation run calls after each model year of every candidate.
#ifndef KORVEL_SIMULATES_MANAGER_H_
#define KORVEL_SIMULATES_MANAGER_H_

#include "BaseClasses/Manager.h"
#include "Simulates/Simulate.h"

namespace korvel {
namespace simulates {

class Manager : public oldbase::Manager<simulates::Manager, Simulate> {
 public:
  Manager() = default;
  ~Manager() override = default;

  // Changes nothing: no block creates a simulate object, so a candidate's results are those of the plain years.
  void Update(unsigned /*year*/) {}
};

}  // namespace simulates
}  // namespace korvel

#endif  // KORVEL_SIMULATES_MANAGER_H_
