#include "Utilities/Math/BoundedTransform.h"

namespace korvel {
namespace utilities {
namespace math {
namespace {

// pi / 2 to eight decimals; sin of this rounds to exactly 1, so x = 1 gives upper.
constexpr double kHalfPi = 1.57079633;
constexpr double kInnerEdge = 0.9999;
constexpr double kOuterWeight = 100000.0;

// Adds term to penalty when test > 0. condassign records the test on the tape, so a tape made at
// one x chooses the right branch when it is evaluated at any other x; an if on the adouble's
// value would freeze the branch taken while taping and give wrong values and gradients elsewhere.
void AddWhenPositive(adouble& penalty, const adouble& test, const adouble& term) {
  adouble addition;
  condassign(addition, test, term, adouble(0.0));
  penalty += addition;
}

}  // namespace

adouble BoundedTransform(adouble x, adouble& penalty, adouble lower, adouble upper) {
  adouble result = lower + 0.5 * ((upper - lower) * (sin(kHalfPi * x) + 1.0));

  AddWhenPositive(penalty, -kInnerEdge - x, (x + kInnerEdge) * (x + kInnerEdge));
  AddWhenPositive(penalty, -kInnerEdge + x, (-kInnerEdge + x) * (-kInnerEdge + x));
  AddWhenPositive(penalty, -1.0 - x, (kOuterWeight * (x + 1.0)) * (x + 1.0));
  AddWhenPositive(penalty, -1.0 + x, (kOuterWeight * (-1.0 + x)) * (-1.0 + x));
  return result;
}

}  // namespace math
}  // namespace utilities
}  // namespace korvel
