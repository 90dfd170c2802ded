#include "Selectivities/Manager.h"

namespace korvel {
namespace selectivities {

std::shared_ptr<Selectivity> Manager::GetSelectivity(const std::string& label) const { return FindByLabel(label); }

}  // namespace selectivities
}  // namespace korvel
