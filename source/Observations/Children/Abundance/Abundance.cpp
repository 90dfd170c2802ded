#include "Observations/Children/Abundance/Abundance.h"

namespace korvel {
namespace observations {

Abundance::Abundance() : IndexObservation(__FILE__, "Abundance", false) {}

}  // namespace observations
}  // namespace korvel
