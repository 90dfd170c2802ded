#include "DerivedQuantities/Manager.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace derivedquantities {

std::shared_ptr<DerivedQuantity> Manager::GetDerivedQuantity(const std::string& label) const {
  std::shared_ptr<DerivedQuantity> derived_quantity = FindByLabel(label);
  if (!derived_quantity) LOG_WARNING() << "Returning an empty derived quantity because none was found";
  return derived_quantity;
}

}  // namespace derivedquantities
}  // namespace korvel
