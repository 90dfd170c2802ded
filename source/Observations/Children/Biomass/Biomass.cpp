/*
 * Constructs the biomass index, which weighs each selected number by its mean weight; its build
 * only traces before the index build.
 */
#include "Observations/Children/Biomass/Biomass.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace observations {

Biomass::Biomass() : IndexObservation(KORVEL_ORIGIN(), "biomass", true) {}

void Biomass::DoBuild() {
  LOG_TRACE();
  IndexObservation::DoBuild();
}

}  // namespace observations
}  // namespace korvel
