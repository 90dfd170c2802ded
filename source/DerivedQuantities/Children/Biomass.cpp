#include "DerivedQuantities/Children/Biomass.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace derivedquantities {

void Biomass::Execute() {
  LOG_TRACE();
  Record(SumOverPartition(true));
}

}  // namespace derivedquantities
}  // namespace korvel
