/*
 * Looks up a derived quantity by its label, through the manager's FindByLabel.
 */
#include "DerivedQuantities/Manager.h"

namespace korvel {
namespace derivedquantities {

std::shared_ptr<DerivedQuantity> Manager::GetDerivedQuantity(const std::string& label) const {
  return FindByLabel(label);
}

}  // namespace derivedquantities
}  // namespace korvel
