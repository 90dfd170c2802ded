#include "Observations/Children/Biomass/Biomass.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace observations {

Biomass::Biomass() : IndexObservation(__FILE__, "biomass", true) {}

void Biomass::DoBuild() {
  LOG_TRACE();
  IndexObservation::DoBuild();
}

}  // namespace observations
}  // namespace korvel
