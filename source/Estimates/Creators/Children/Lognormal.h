// An "estimate" block of type lognormal: one mu and cv per target.
#ifndef KORVEL_ESTIMATES_CREATORS_CHILDREN_LOGNORMAL_H_
#define KORVEL_ESTIMATES_CREATORS_CHILDREN_LOGNORMAL_H_

#include "Utilities/Types.h"

#include <vector>

#include "Estimates/Creators/Creator.h"

namespace korvel {
namespace estimates {
namespace creators {

class Lognormal : public Creator {
 public:
  Lognormal() {
    BindPriorList("mu", &mu_, "");
    BindPriorList("cv", &cv_, "");
  }

 private:
  std::vector<adouble> mu_;
  std::vector<adouble> cv_;
};

}  // namespace creators
}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_CREATORS_CHILDREN_LOGNORMAL_H_
