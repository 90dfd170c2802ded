// The weight of fish in the listed categories, each weighted by its selectivity at age.
#ifndef KORVEL_DERIVEDQUANTITIES_CHILDREN_BIOMASS_H_
#define KORVEL_DERIVEDQUANTITIES_CHILDREN_BIOMASS_H_

#include "DerivedQuantities/DerivedQuantity.h"

namespace korvel {
namespace derivedquantities {

class Biomass : public DerivedQuantity {
 public:
  Biomass() = default;
  ~Biomass() override = default;

  // Sums (N x S) x W over the categories and ages of the current year, W the category's mean weight at age,
  // and records the total.
  void Execute() override;
};

}  // namespace derivedquantities
}  // namespace korvel

#endif  // KORVEL_DERIVEDQUANTITIES_CHILDREN_BIOMASS_H_
