// The natural logarithm: the minimiser works on log(x), which keeps a positive value positive.
#ifndef KORVEL_ESTIMATES_TRANSFORMATIONS_CHILDREN_LOG_H_
#define KORVEL_ESTIMATES_TRANSFORMATIONS_CHILDREN_LOG_H_

#include <cmath>

#include "Estimates/Transformations/Transformation.h"

namespace korvel {
namespace estimates {
namespace transformations {

class Log : public Transformation {
 public:
  adouble Transform(adouble value) override { return log(value); }
  adouble Untransform(adouble value) override { return exp(value); }
  // x = exp(y), so dx/dy = x.
  double LogJacobian(double value) const override { return std::log(value); }
  const char* Domain() const override { return "log(x) needs x above 0.0"; }
};

}  // namespace transformations
}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_TRANSFORMATIONS_CHILDREN_LOG_H_
