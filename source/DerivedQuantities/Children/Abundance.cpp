/*
 * Records the selectivity-scaled numbers summed over its categories, unweighted, per execution.
 */
#include "DerivedQuantities/Children/Abundance.h"

namespace korvel {
namespace derivedquantities {

void Abundance::Execute() { SumOverPartition(false, NextRecord()); }

}  // namespace derivedquantities
}  // namespace korvel
