// Creates the size weight that a "size_weight" block's type names and hands it to the manager.
#ifndef KORVEL_SIZEWEIGHTS_FACTORY_H_
#define KORVEL_SIZEWEIGHTS_FACTORY_H_

#include <memory>
#include <string>
#include <vector>

#include "SizeWeights/SizeWeight.h"

namespace korvel {
namespace sizeweights {

class Factory {
 public:
  // A new size weight held by the manager, or an empty pointer unless sub_type is a known type.
  static std::shared_ptr<SizeWeight> Create(const std::string& sub_type);
  // The sub-types of its table, in the table's order.
  static std::vector<std::string> SubTypes();
};

}  // namespace sizeweights
}  // namespace korvel

#endif  // KORVEL_SIZEWEIGHTS_FACTORY_H_
