/*
 * Finds a size weight by label through the base manager's FindByLabel.
 */
#include "SizeWeights/Manager.h"

namespace korvel {
namespace sizeweights {

std::shared_ptr<SizeWeight> Manager::GetSizeWeight(const std::string& label) const { return FindByLabel(label); }

}  // namespace sizeweights
}  // namespace korvel
