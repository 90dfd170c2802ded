// The number of fish in the listed categories, each weighted by its selectivity at age.
#ifndef KORVEL_DERIVEDQUANTITIES_CHILDREN_ABUNDANCE_H_
#define KORVEL_DERIVEDQUANTITIES_CHILDREN_ABUNDANCE_H_

#include "DerivedQuantities/DerivedQuantity.h"

namespace korvel {
namespace derivedquantities {

class Abundance : public DerivedQuantity {
 public:
  Abundance() = default;
  ~Abundance() override = default;

  // Sums N x S over the categories and ages of the current year and records the total.
  void Execute() override;
};

}  // namespace derivedquantities
}  // namespace korvel

#endif  // KORVEL_DERIVEDQUANTITIES_CHILDREN_ABUNDANCE_H_
