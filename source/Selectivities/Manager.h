// Owns every selectivity curve in the order of creation and finds them by label.
#ifndef KORVEL_SELECTIVITIES_MANAGER_H_
#define KORVEL_SELECTIVITIES_MANAGER_H_

#include <memory>
#include <string>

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
};

}  // namespace selectivities
}  // namespace korvel

#endif  // KORVEL_SELECTIVITIES_MANAGER_H_
