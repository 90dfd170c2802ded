// An "estimate" block of type normal_by_stdev: one mu and sigma per target.
#ifndef KORVEL_ESTIMATES_CREATORS_CHILDREN_NORMALBYSTDEV_H_
#define KORVEL_ESTIMATES_CREATORS_CHILDREN_NORMALBYSTDEV_H_

#include "Utilities/Types.h"

#include <vector>

#include "Estimates/Creators/Creator.h"

namespace korvel {
namespace estimates {
namespace creators {

class NormalByStdev : public Creator {
 public:
  NormalByStdev() {
    BindPriorList("mu", &mu_, "");
    BindPriorList("sigma", &sigma_, "");
  }

 private:
  std::vector<adouble> mu_;
  std::vector<adouble> sigma_;
};

}  // namespace creators
}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_CREATORS_CHILDREN_NORMALBYSTDEV_H_
