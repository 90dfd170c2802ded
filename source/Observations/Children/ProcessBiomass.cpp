#include "Observations/Children/ProcessBiomass.h"

namespace korvel {
namespace observations {

// The origin is this file's, so that the errors of the build name this kind.
ProcessBiomass::ProcessBiomass() : AroundProcess<Biomass>(KORVEL_ORIGIN()) {}

}  // namespace observations
}  // namespace korvel
