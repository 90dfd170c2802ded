#include "Observations/Children/TimeStepProportionsAtAge.h"

namespace korvel {
namespace observations {

// The origin is this file's, so that the errors of the build name this kind.
TimeStepProportionsAtAge::TimeStepProportionsAtAge() : AtTimeStep<ProportionsAtAge>(KORVEL_ORIGIN()) {}

}  // namespace observations
}  // namespace korvel
