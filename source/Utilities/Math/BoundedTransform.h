// Maps the minimiser's unbounded scaled value into an estimate's bounds, with a penalty for straying, and back.
#ifndef KORVEL_UTILITIES_MATH_BOUNDEDTRANSFORM_H_
#define KORVEL_UTILITIES_MATH_BOUNDEDTRANSFORM_H_

#include "Utilities/Types.h"

namespace korvel {
namespace utilities {
namespace math {

// Which bound a scaled value has reached: -1 the lower, 1 the upper, 0 neither. From +-0.999 on the value lies
// within 6.2e-7 of its bounds' width from the bound, and the slope of the transform is less than 1/600 of its
// largest, so that a search sees hardly any slope of the objective there; beyond +-1 the transform folds back.
int ReachedBound(double x);

// True when a scaled value lies near the bound on side (1 the upper, -1 the lower): where the transform's slope has
// fallen to a tenth of its largest or less, from +-0.9362 on, within 0.25% of the bounds' width from the bound. A
// search sees a tenth or less of the objective's slope there, so that its convergence test can pass while the
// objective still falls towards the bound: a stop there may be the bound's doing. Further in, the search sees most
// of the slope, and a bound that a Newton step would cross has not stopped it.
bool NearBound(double x, int side);
// The scaled value on side (1 the upper, -1 the lower) where NearBound begins.
double NearBoundEdge(int side);

// True when a scaled value lies so far beyond +-1 that the fold has carried its transform back inside the bounds,
// away from the bound it passed.
bool FoldedBack(double x);

// True when the bounds lie within 1e-15 of each other: the estimate is fixed, and the minimiser holds it at its
// lower bound without the transform.
bool FixedByBounds(double lower, double upper);

// Returns lower + 0.5 (upper - lower)(sin(1.57079633 x) + 1), so x = -1, 0, 1 give lower, the
// midpoint and upper; beyond +-1 the sine folds back. Adds to penalty a small quadratic beyond
// +-0.9999 and a 100000-weighted one beyond +-1, which push the search back into [-1, 1].
adouble BoundedTransform(adouble x, adouble& penalty, adouble lower, adouble upper);
// The same in plain numbers, off the tape: the values the tape computes, to the last bit.
double BoundedTransform(double x, double& penalty, double lower, double upper);

// The first and second derivatives of the transform's value with respect to the scaled value x, at x: the factors
// that carry a gradient and a Hessian on the search's scale back onto the scale of the bounds.
struct TransformSlopes {
  double first;
  double second;
};
TransformSlopes BoundedTransformSlopes(double x, double lower, double upper);

// The derivative of the penalty that BoundedTransform adds, with respect to the scaled value x, at x: what a
// gradient of a score that holds the penalty has beside the slope of the objective.
double BoundPenaltySlope(double x);
// Its second derivative at x: what the curvature of a score that holds the penalty has beside the objective's, 2
// beyond +-0.9999 and 200002 beyond +-1.
double BoundPenaltyCurvature(double x);

// The scaled value whose transform is value, in [-1, 1]: -1 and 1 for values within 1e-15 of a bound, 0 for fixed
// bounds.
adouble InverseBoundedTransform(const adouble& value, const adouble& lower, const adouble& upper);

// d(scaled value)/d(value) at a value within the bounds: the factor that carries a curvature on the search's scale
// into the estimate's units. Where the slope of the transform vanishes, at the bounds, a smooth floor keeps the
// result finite; for exactly equal bounds (0/0) it is 0, since such an estimate does not move.
double BoundedTransformDerivative(double value, double lower, double upper);

}  // namespace math
}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_MATH_BOUNDEDTRANSFORM_H_
