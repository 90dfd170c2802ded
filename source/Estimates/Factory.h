// Creates the estimate of the prior kind named by an estimate block's type, for the block's creator.
#ifndef KORVEL_ESTIMATES_FACTORY_H_
#define KORVEL_ESTIMATES_FACTORY_H_

#include <memory>
#include <string>

#include "Estimates/Estimate.h"

namespace korvel {
namespace estimates {

class Factory {
 public:
  // A new estimate of the block type given (that of the block it comes from), held by the manager; an empty pointer
  // for an unknown prior kind.
  static std::shared_ptr<Estimate> Create(const std::string& block_type, const std::string& sub_type);
};

}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_FACTORY_H_
