#include "Selectivities/Manager.h"

namespace korvel {
namespace selectivities {

std::shared_ptr<Selectivity> Manager::GetSelectivity(const std::string& label) const {
  for (const auto& selectivity : objects_) {
    if (selectivity->label() == label) return selectivity;
  }
  return std::shared_ptr<Selectivity>();
}

}  // namespace selectivities
}  // namespace korvel
