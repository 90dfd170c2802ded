/*
 * Makes a new estimate of the prior kind named by sub_type, using that kind's make function. It
 * tags the estimate with the block type and registers it with the estimates manager; an unknown
 * kind registers nothing.
 */
#include "Estimates/Factory.h"

#include "Estimates/Manager.h"
#include "Estimates/PriorKinds.h"

namespace korvel {
namespace estimates {

std::shared_ptr<Estimate> Factory::Create(const std::string& block_type, const std::string& sub_type) {
  const PriorKind* kind = FindPriorKind(sub_type);
  if (kind == nullptr) return std::shared_ptr<Estimate>();
  std::shared_ptr<Estimate> estimate = kind->make_estimate();
  estimate->set_block_type(block_type);
  Manager::Instance().AddObject(estimate);
  return estimate;
}

}  // namespace estimates
}  // namespace korvel
