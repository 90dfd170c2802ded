#include "Observations/Children/ProcessAbundance.h"

namespace korvel {
namespace observations {

// The origin is this file's, so that the errors of the build name this kind.
ProcessAbundance::ProcessAbundance() : AroundProcess<Abundance>(KORVEL_ORIGIN()) {}

}  // namespace observations
}  // namespace korvel
