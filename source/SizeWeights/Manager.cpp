#include "SizeWeights/Manager.h"

namespace korvel {
namespace sizeweights {

std::shared_ptr<SizeWeight> Manager::GetSizeWeight(const std::string& label) const {
  for (const auto& size_weight : objects_) {
    if (size_weight->label() == label) return size_weight;
  }
  return std::shared_ptr<SizeWeight>();
}

}  // namespace sizeweights
}  // namespace korvel
