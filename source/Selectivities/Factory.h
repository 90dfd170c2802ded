// Creates the selectivity curve that a "selectivity" block's type names and hands it to the manager.
#ifndef KORVEL_SELECTIVITIES_FACTORY_H_
#define KORVEL_SELECTIVITIES_FACTORY_H_

#include <memory>
#include <string>
#include <vector>

#include "Selectivities/Selectivity.h"

namespace korvel {
namespace selectivities {

class Factory {
 public:
  // A new selectivity held by the manager, or an empty pointer unless sub_type names a curve.
  static std::shared_ptr<Selectivity> Create(const std::string& sub_type);
  // The sub-types of its table, in the table's order.
  static std::vector<std::string> SubTypes();
};

}  // namespace selectivities
}  // namespace korvel

#endif  // KORVEL_SELECTIVITIES_FACTORY_H_
