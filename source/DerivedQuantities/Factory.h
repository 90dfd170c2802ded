// Creates the derived quantity that a "derived_quantity" block's type names and hands it to the manager.
#ifndef KORVEL_DERIVEDQUANTITIES_FACTORY_H_
#define KORVEL_DERIVEDQUANTITIES_FACTORY_H_

#include <memory>
#include <string>
#include <vector>

#include "DerivedQuantities/DerivedQuantity.h"

namespace korvel {
namespace derivedquantities {

class Factory {
 public:
  // A new derived quantity held by the manager, or an empty pointer unless sub_type is "abundance" or "biomass".
  static std::shared_ptr<DerivedQuantity> Create(const std::string& sub_type);
  // The sub-types of its table, in the table's order.
  static std::vector<std::string> SubTypes();
};

}  // namespace derivedquantities
}  // namespace korvel

#endif  // KORVEL_DERIVEDQUANTITIES_FACTORY_H_
