#include "Observations/Children/ProcessProportionsAtAge.h"

namespace korvel {
namespace observations {

// The origin is this file's, so that the errors of the build name this kind.
ProcessProportionsAtAge::ProcessProportionsAtAge() : AroundProcess<ProportionsAtAge>(KORVEL_ORIGIN()) {}

}  // namespace observations
}  // namespace korvel
