// Creates the penalty kind named by a "penalty" block's type line.
#ifndef KORVEL_PENALTIES_FACTORY_H_
#define KORVEL_PENALTIES_FACTORY_H_

#include <memory>
#include <string>

#include "Penalties/Penalty.h"

namespace korvel {
namespace penalties {

class Factory {
 public:
  // A new penalty held by the manager, or an empty pointer for an unknown type.
  static std::shared_ptr<Penalty> Create(const std::string& sub_type);
};

}  // namespace penalties
}  // namespace korvel

#endif  // KORVEL_PENALTIES_FACTORY_H_
