// Creates the derived quantity that a "derived_quantity" block's type names and hands it to the manager.
#ifndef KORVEL_DERIVEDQUANTITIES_FACTORY_H_
#define KORVEL_DERIVEDQUANTITIES_FACTORY_H_

#include <memory>
#include <string>

#include "DerivedQuantities/DerivedQuantity.h"

namespace korvel {
namespace derivedquantities {

class Factory {
 public:
  // An empty pointer unless object_type is "derived_quantity" or "derived_quantities" and sub_type is
  // "abundance" or "biomass".
  static std::shared_ptr<DerivedQuantity> Create(const std::string& object_type, const std::string& sub_type);
};

}  // namespace derivedquantities
}  // namespace korvel

#endif  // KORVEL_DERIVEDQUANTITIES_FACTORY_H_
