#include "Observations/Children/TimeStepAbundance.h"

namespace korvel {
namespace observations {

// The origin is this file's, so that the errors of the build name this kind.
TimeStepAbundance::TimeStepAbundance() : AtTimeStep<Abundance>(KORVEL_ORIGIN()) {}

}  // namespace observations
}  // namespace korvel
