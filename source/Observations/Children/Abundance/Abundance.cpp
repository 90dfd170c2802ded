/*
 * Constructs the abundance index, whose expected values weigh no number by mean weight.
 */
#include "Observations/Children/Abundance/Abundance.h"

namespace korvel {
namespace observations {

Abundance::Abundance() : IndexObservation(KORVEL_ORIGIN(), "Abundance", false) {}

}  // namespace observations
}  // namespace korvel
