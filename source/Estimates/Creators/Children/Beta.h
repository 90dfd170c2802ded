// An "estimate" block of type beta: one mu, sigma, a and b per target.
#ifndef KORVEL_ESTIMATES_CREATORS_CHILDREN_BETA_H_
#define KORVEL_ESTIMATES_CREATORS_CHILDREN_BETA_H_

#include "Utilities/Types.h"

#include <vector>

#include "Estimates/Creators/Creator.h"

namespace korvel {
namespace estimates {
namespace creators {

class Beta : public Creator {
 public:
  Beta() {
    BindPriorList("mu", &mu_, "Mu");
    BindPriorList("sigma", &sigma_, "Sigma");
    BindPriorList("a", &a_, "A");
    BindPriorList("b", &b_, "B");
  }

 private:
  std::vector<adouble> mu_;
  std::vector<adouble> sigma_;
  std::vector<adouble> a_;
  std::vector<adouble> b_;
};

}  // namespace creators
}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_CREATORS_CHILDREN_BETA_H_
