// Creates the size weight that a "size_weight" block's type names and hands it to the manager.
#ifndef KORVEL_SIZEWEIGHTS_FACTORY_H_
#define KORVEL_SIZEWEIGHTS_FACTORY_H_

#include <memory>
#include <string>

#include "SizeWeights/SizeWeight.h"

namespace korvel {
namespace sizeweights {

class Factory {
 public:
  // A new size weight held by the manager, or an empty pointer unless sub_type is a known type.
  static std::shared_ptr<SizeWeight> Create(const std::string& sub_type);
};

}  // namespace sizeweights
}  // namespace korvel

#endif  // KORVEL_SIZEWEIGHTS_FACTORY_H_
