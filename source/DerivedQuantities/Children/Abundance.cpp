#include "DerivedQuantities/Children/Abundance.h"

namespace korvel {
namespace derivedquantities {

void Abundance::Execute() {
  Record(SumOverPartition(
      [](const adouble& selected, const partition::Category&, unsigned) -> adouble { return selected; }));
}

}  // namespace derivedquantities
}  // namespace korvel
