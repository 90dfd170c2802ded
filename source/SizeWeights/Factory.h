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
  // An empty pointer unless object_type is "size_weight" or "size_weights" and sub_type a known type.
  static std::shared_ptr<SizeWeight> Create(const std::string& object_type, const std::string& sub_type);
};

}  // namespace sizeweights
}  // namespace korvel

#endif  // KORVEL_SIZEWEIGHTS_FACTORY_H_
