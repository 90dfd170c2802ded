#include "DerivedQuantities/Manager.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace derivedquantities {

std::shared_ptr<DerivedQuantity> Manager::GetDerivedQuantity(const std::string& label) const {
  for (const auto& derived_quantity : objects_)
    if (derived_quantity->label() == label) return derived_quantity;
  LOG_WARNING() << "Returning an empty derived quantity because none was found";
  return std::shared_ptr<DerivedQuantity>();
}

}  // namespace derivedquantities
}  // namespace korvel
