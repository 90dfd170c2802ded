/*
 * Maps the type line of an estimate block to its prior kind and makes that kind's creator. The
 * estimates manager keeps the creator so it can run later. An unknown kind returns an empty
 * pointer and registers nothing.
 */
#include "Estimates/Creators/Factory.h"

#include "Estimates/Manager.h"
#include "Estimates/PriorKinds.h"

namespace korvel {
namespace estimates {
namespace creators {

std::shared_ptr<Creator> Factory::Create(const std::string& sub_type) {
  const PriorKind* kind = FindPriorKind(sub_type);
  if (kind == nullptr) return std::shared_ptr<Creator>();
  std::shared_ptr<Creator> creator = std::make_shared<Creator>(*kind);
  Manager::Instance().AddCreator(creator);
  return creator;
}

std::vector<std::string> Factory::SubTypes() { return PriorKindKeywords(); }

}  // namespace creators
}  // namespace estimates
}  // namespace korvel
