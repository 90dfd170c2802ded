// The reciprocal in both directions, with 0 kept at 0 rather than sent to infinity.
#ifndef KORVEL_ESTIMATES_TRANSFORMATIONS_CHILDREN_INVERSE_H_
#define KORVEL_ESTIMATES_TRANSFORMATIONS_CHILDREN_INVERSE_H_

#include <cmath>

#include "Estimates/Transformations/Transformation.h"

namespace korvel {
namespace estimates {
namespace transformations {

class Inverse : public Transformation {
 public:
  adouble Transform(adouble value) override { return Reciprocal(value); }
  adouble Untransform(adouble value) override { return Reciprocal(value); }
  // x = 1 / y, so |dx/dy| = 1 / y^2 = x^2; minus infinity at 0.
  double LogJacobian(double value) const override { return 2.0 * std::log(std::fabs(value)); }
  bool LimitlessBesideZero() const override { return true; }
  // Only a value so close to 0 that its reciprocal overflows.
  const char* Domain() const override { return "1 / x needs x of 0.0 or far enough from it for 1 / x to be finite"; }

 private:
  // The test is recorded on the tape, so that a tape made away from 0 is not used at 0; there the result is a
  // constant.
  static adouble Reciprocal(const adouble& value) {
    adouble result = 0.0;
    if (value != 0.0) result = 1.0 / value;
    return result;
  }
};

}  // namespace transformations
}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_TRANSFORMATIONS_CHILDREN_INVERSE_H_
