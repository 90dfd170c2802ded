#include "Observations/Children/TimeStepBiomass.h"

namespace korvel {
namespace observations {

// The origin is this file's, so that the errors of the build name this kind.
TimeStepBiomass::TimeStepBiomass() : AtTimeStep<Biomass>(KORVEL_ORIGIN()) {}

}  // namespace observations
}  // namespace korvel
