// Creates the age size that an "age_size" block's type names and hands it to the manager.
#ifndef KORVEL_AGESIZES_FACTORY_H_
#define KORVEL_AGESIZES_FACTORY_H_

#include <memory>
#include <string>
#include <vector>

#include "AgeSizes/AgeSize.h"

namespace korvel {
namespace agesizes {

class Factory {
 public:
  // A new age size held by the manager, or an empty pointer unless sub_type is a known type.
  static std::shared_ptr<AgeSize> Create(const std::string& sub_type);
  // The sub-types of its table, in the table's order.
  static std::vector<std::string> SubTypes();
};

}  // namespace agesizes
}  // namespace korvel

#endif  // KORVEL_AGESIZES_FACTORY_H_
