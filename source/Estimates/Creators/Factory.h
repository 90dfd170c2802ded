// Creates the creator of the prior kind named by an "estimate" block's type line.
#ifndef KORVEL_ESTIMATES_CREATORS_FACTORY_H_
#define KORVEL_ESTIMATES_CREATORS_FACTORY_H_

#include <memory>
#include <string>
#include <vector>

#include "Estimates/Creators/Creator.h"

namespace korvel {
namespace estimates {
namespace creators {

class Factory {
 public:
  // A new creator held by the estimates manager, or an empty pointer for an unknown prior kind.
  static std::shared_ptr<Creator> Create(const std::string& sub_type);
  // The prior kinds, in the order of their table.
  static std::vector<std::string> SubTypes();
};

}  // namespace creators
}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_CREATORS_FACTORY_H_
