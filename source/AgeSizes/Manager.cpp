/*
 * Looks up age sizes by label through the base manager's FindByLabel.
 */
#include "AgeSizes/Manager.h"

namespace korvel {
namespace agesizes {

std::shared_ptr<AgeSize> Manager::GetAgeSize(const std::string& label) const { return FindByLabel(label); }

}  // namespace agesizes
}  // namespace korvel
