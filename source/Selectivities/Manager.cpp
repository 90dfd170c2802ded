/*
 * Looks curves up by label through FindByLabel, one at a time or as a list.
 */
#include "Selectivities/Manager.h"

namespace korvel {
namespace selectivities {

std::shared_ptr<Selectivity> Manager::GetSelectivity(const std::string& label) const { return FindByLabel(label); }

const std::string* Manager::GetSelectivities(const std::vector<std::string>& labels,
                                             std::vector<std::shared_ptr<Selectivity>>* selectivities) const {
  for (const std::string& label : labels) {
    std::shared_ptr<Selectivity> selectivity = FindByLabel(label);
    // The returned pointer points into labels, so it is valid only while the caller's vector
    // lives; curves before it stay appended.
    if (!selectivity) return &label;
    selectivities->push_back(selectivity);
  }
  return nullptr;
}

}  // namespace selectivities
}  // namespace korvel
