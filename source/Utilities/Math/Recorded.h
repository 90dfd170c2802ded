// Choices between two values of the model that a tape records with both sides, so that one tape of the model
// serves points on either side of the test. An if on an active value would be recorded as a comparison, and the
// tape would have to be made again wherever it came out the other way; an if on its plain value would not be
// recorded at all, and the tape would give the side taken while it was made everywhere.
#ifndef KORVEL_UTILITIES_MATH_RECORDED_H_
#define KORVEL_UTILITIES_MATH_RECORDED_H_

#include "Utilities/Types.h"

namespace korvel {
namespace utilities {
namespace math {

// when_positive where test > 0, else otherwise. Both sides are worked out, so each must be finite wherever the
// other is chosen: a side that is not a number would spoil the derivatives even where it is not chosen.
inline adouble WherePositive(const adouble& test, const adouble& when_positive, const adouble& otherwise) {
  adouble result;
  condassign(result, test, when_positive, otherwise);
  return result;
}

// when_not_negative where test >= 0, else otherwise; the same terms as WherePositive.
inline adouble WhereNotNegative(const adouble& test, const adouble& when_not_negative, const adouble& otherwise) {
  adouble result;
  condeqassign(result, test, when_not_negative, otherwise);
  return result;
}

}  // namespace math
}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_MATH_RECORDED_H_
