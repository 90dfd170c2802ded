#include "DerivedQuantities/Children/Abundance.h"

namespace korvel {
namespace derivedquantities {

void Abundance::Execute() {
  Record(SumOverPartition(
      [](adouble& total, const adouble& number, const adouble* selectivity, const partition::Category&, unsigned) {
        if (selectivity == nullptr)
          total += number;
        else
          total += number * *selectivity;
      }));
}

}  // namespace derivedquantities
}  // namespace korvel
