/*
 * Records the selectivity-scaled numbers times mean weight at age, summed over its categories, per
 * execution.
 */
#include "DerivedQuantities/Children/Biomass.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace derivedquantities {

void Biomass::Execute() {
  LOG_TRACE();
  SumOverPartition(true, NextRecord());
}

}  // namespace derivedquantities
}  // namespace korvel
