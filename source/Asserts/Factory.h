// Creates the assert named by an "assert" block's type line.
#ifndef KORVEL_ASSERTS_FACTORY_H_
#define KORVEL_ASSERTS_FACTORY_H_

#include <memory>
#include <string>
#include <vector>

#include "Asserts/Assert.h"

namespace korvel {
namespace asserts {

class Factory {
 public:
  // A new assert held by the manager, or an empty pointer for an unknown type.
  static std::shared_ptr<Assert> Create(const std::string& sub_type);
  // The sub-types of its table, in the table's order.
  static std::vector<std::string> SubTypes();
};

}  // namespace asserts
}  // namespace korvel

#endif  // KORVEL_ASSERTS_FACTORY_H_
