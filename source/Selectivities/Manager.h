// Owns every selectivity curve in the order of creation and finds them by label.
#ifndef KORVEL_SELECTIVITIES_MANAGER_H_
#define KORVEL_SELECTIVITIES_MANAGER_H_

#include <memory>
#include <string>
#include <vector>

#include "BaseClasses/Manager.h"
#include "Selectivities/Selectivity.h"

namespace korvel {
namespace selectivities {

class Manager : public oldbase::Manager<Manager, Selectivity> {
 public:
  Manager() = default;
  ~Manager() override = default;

  // The first curve created with exactly this label (case counts), or an empty pointer; reports nothing.
  std::shared_ptr<Selectivity> GetSelectivity(const std::string& label) const;
  // Appends the curve of each label, in order, to selectivities, and stops at the first label that no curve has:
  // that label is returned for the caller to report, or null when every label was found.
  const std::string* GetSelectivities(const std::vector<std::string>& labels,
                                      std::vector<std::shared_ptr<Selectivity>>* selectivities) const;
};

}  // namespace selectivities
}  // namespace korvel

#endif  // KORVEL_SELECTIVITIES_MANAGER_H_
