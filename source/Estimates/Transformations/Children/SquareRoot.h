// The square root: the minimiser works on sqrt(x) and its value comes back as its square.
#ifndef KORVEL_ESTIMATES_TRANSFORMATIONS_CHILDREN_SQUAREROOT_H_
#define KORVEL_ESTIMATES_TRANSFORMATIONS_CHILDREN_SQUAREROOT_H_

#include <cmath>

#include "Estimates/Transformations/Transformation.h"

namespace korvel {
namespace estimates {
namespace transformations {

class SquareRoot : public Transformation {
 public:
  adouble Transform(adouble value) override { return sqrt(value); }
  adouble Untransform(adouble value) override { return value * value; }
  // x = y^2, so dx/dy = 2 y = 2 sqrt(x); minus infinity at 0.
  double LogJacobian(double value) const override { return std::log(2.0 * std::sqrt(value)); }
  const char* Domain() const override { return "sqrt(x) needs x of 0.0 or more"; }
};

}  // namespace transformations
}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_TRANSFORMATIONS_CHILDREN_SQUAREROOT_H_
