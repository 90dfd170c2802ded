/*
 * Looks an observation up by label through the base manager's search, and has every stored
 * observation compute its score in turn.
 */
#include "Observations/Manager.h"

namespace korvel {
namespace observations {

std::shared_ptr<Observation> Manager::GetObservation(const std::string& label) const { return FindByLabel(label); }

void Manager::CalculateScores() {
  for (const auto& observation : objects_) observation->CalculateScore();
}

}  // namespace observations
}  // namespace korvel
