// Creates the catchability of a "catchability" block and hands it to the manager.
#ifndef KORVEL_CATCHABILITIES_FACTORY_H_
#define KORVEL_CATCHABILITIES_FACTORY_H_

#include <memory>
#include <string>
#include <vector>

#include "Catchabilities/Catchability.h"

namespace korvel {
namespace catchabilities {

class Factory {
 public:
  // A free catchability for sub_type "free" or empty; otherwise an empty pointer.
  static std::shared_ptr<Catchability> Create(const std::string& sub_type);
  // The sub-types of its table, in the table's order.
  static std::vector<std::string> SubTypes();
};

}  // namespace catchabilities
}  // namespace korvel

#endif  // KORVEL_CATCHABILITIES_FACTORY_H_
