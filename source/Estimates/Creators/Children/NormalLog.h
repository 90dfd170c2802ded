// An "estimate" block of type normal_log: one mu and sigma of the logarithm per target.
#ifndef KORVEL_ESTIMATES_CREATORS_CHILDREN_NORMALLOG_H_
#define KORVEL_ESTIMATES_CREATORS_CHILDREN_NORMALLOG_H_

#include "Utilities/Types.h"

#include <vector>

#include "Estimates/Creators/Creator.h"

namespace korvel {
namespace estimates {
namespace creators {

class NormalLog : public Creator {
 public:
  NormalLog() {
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

#endif  // KORVEL_ESTIMATES_CREATORS_CHILDREN_NORMALLOG_H_
