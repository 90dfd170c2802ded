// Creates the simulate type named by a block's type line. No configuration block reaches it (the family table says
// why), so the simulates manager stays empty.
#ifndef KORVEL_SIMULATES_FACTORY_H_
#define KORVEL_SIMULATES_FACTORY_H_

#include <memory>
#include <string>
#include <vector>

#include "Simulates/Simulate.h"

namespace korvel {
namespace simulates {

class Factory {
 public:
  // A new simulate held by the manager, or an empty pointer for an unknown type.
  static std::shared_ptr<Simulate> Create(const std::string& sub_type);
  // The sub-types of its table, in the table's order.
  static std::vector<std::string> SubTypes();
};

}  // namespace simulates
}  // namespace korvel

#endif  // KORVEL_SIMULATES_FACTORY_H_
