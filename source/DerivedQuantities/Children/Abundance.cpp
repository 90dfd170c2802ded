#include "DerivedQuantities/Children/Abundance.h"

namespace korvel {
namespace derivedquantities {

void Abundance::Execute() { Record(SumOverPartition(false)); }

}  // namespace derivedquantities
}  // namespace korvel
