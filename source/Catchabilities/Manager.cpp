/*
 * Finds a catchability through the base manager's label search, and passes the q check to each
 * catchability it owns, in order.
 */
#include "Catchabilities/Manager.h"

namespace korvel {
namespace catchabilities {

std::shared_ptr<Catchability> Manager::GetCatchability(const std::string& label) const { return FindByLabel(label); }

void Manager::RefuseQNotAboveZero() const {
  for (const ObjectPtr& catchability : objects_) catchability->RefuseQNotAboveZero();
}

}  // namespace catchabilities
}  // namespace korvel
