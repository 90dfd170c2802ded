// Creates the penalty kind named by a "penalty" block's type line.
#ifndef KORVEL_PENALTIES_FACTORY_H_
#define KORVEL_PENALTIES_FACTORY_H_

#include <memory>
#include <string>
#include <vector>

#include "Penalties/Penalty.h"

namespace korvel {
namespace penalties {

class Factory {
 public:
  // A new penalty held by the manager, or an empty pointer for an unknown type.
  static std::shared_ptr<Penalty> Create(const std::string& sub_type);
  // The sub-types of its table, in the table's order.
  static std::vector<std::string> SubTypes();
};

}  // namespace penalties
}  // namespace korvel

#endif  // KORVEL_PENALTIES_FACTORY_H_
