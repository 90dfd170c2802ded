// Maps the minimiser's unbounded scaled value into an estimate's bounds, with a penalty for straying.
#ifndef KORVEL_UTILITIES_MATH_BOUNDEDTRANSFORM_H_
#define KORVEL_UTILITIES_MATH_BOUNDEDTRANSFORM_H_

#include "Utilities/Types.h"

namespace korvel {
namespace utilities {
namespace math {

// Returns lower + 0.5 (upper - lower)(sin(1.57079633 x) + 1), so x = -1, 0, 1 give lower, the
// midpoint and upper; beyond +-1 the sine folds back. Adds to penalty a small quadratic beyond
// +-0.9999 and a 100000-weighted one beyond +-1, which push the search back into [-1, 1].
adouble BoundedTransform(adouble x, adouble& penalty, adouble lower, adouble upper);

}  // namespace math
}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_MATH_BOUNDEDTRANSFORM_H_
