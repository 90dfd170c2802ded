// Owns every observation in the order created, finds one by label and runs their end-of-run scoring.
#ifndef KORVEL_OBSERVATIONS_MANAGER_H_
#define KORVEL_OBSERVATIONS_MANAGER_H_

#include <memory>
#include <string>

#include "BaseClasses/Manager.h"
#include "Observations/Observation.h"

namespace korvel {
namespace observations {

class Manager : public oldbase::Manager<observations::Manager, Observation> {
 public:
  Manager() = default;
  ~Manager() override = default;

  // The first observation created with exactly this label, or an empty pointer; reports nothing.
  std::shared_ptr<Observation> GetObservation(const std::string& label) const;
  // Every observation's end-of-run scoring, in the order created.
  void CalculateScores();
};

}  // namespace observations
}  // namespace korvel

#endif  // KORVEL_OBSERVATIONS_MANAGER_H_
