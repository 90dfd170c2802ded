#include "Utilities/Math/BoundedTransform.h"

#include <cmath>

namespace korvel {
namespace utilities {
namespace math {
namespace {

// pi / 2 to eight decimals; sin of this rounds to exactly 1, so x = 1 gives upper.
constexpr double kHalfPi = 1.57079633;
// The double nearest 1 / 1.57079633 (not 2 / pi), so that the inverse undoes the forward map.
constexpr double kInverseHalfPi = 0.6366197710686018;
// dx/dvalue is this over (upper - lower) sqrt(1 - (2 position - 1)^2). It should be 2 / 1.57079633 and is larger
// by 3.2e-9 of itself; kept as it is, so that covariances built from the Hessian stay what they have been.
constexpr double kScaleFactor = 1.273239546190051;
// The penalty begins beyond +-this.
constexpr double kInnerEdge = 0.9999;
constexpr double kOuterWeight = 100000.0;
// Scaled values from +-this on have reached their bound.
constexpr double kAtBound = 0.999;
// Differences this small count as 0.
constexpr double kTiny = 1e-15;

bool Within(double difference) { return difference > -kTiny && difference < kTiny; }

// x kept when at least 1e-15, else 1e-15 / (2 - x / 1e-15): positive and continuous at the threshold.
double SmoothFloor(double x) { return x >= kTiny ? x : kTiny / (2.0 - x / kTiny); }

// Adds term to penalty when test > 0. condassign records the test on the tape, so a tape made at
// one x chooses the right branch when it is evaluated at any other x; an if on the adouble's
// value would freeze the branch taken while taping and give wrong values and gradients elsewhere.
template <typename Real>
void AddWhenPositive(Real& penalty, const Real& test, const Real& term) {
  Real addition;
  condassign(addition, test, term, Real(0.0));
  penalty += addition;
}

// The sine map and its penalty, in the same operations for plain numbers as for taped ones, so that a value worked
// out off the tape is the one the tape computes.
template <typename Real>
Real SineMap(const Real& x, Real& penalty, const Real& lower, const Real& upper) {
  using std::sin;
  Real result = lower + 0.5 * ((upper - lower) * (sin(kHalfPi * x) + 1.0));

  AddWhenPositive<Real>(penalty, -kInnerEdge - x, (x + kInnerEdge) * (x + kInnerEdge));
  AddWhenPositive<Real>(penalty, -kInnerEdge + x, (-kInnerEdge + x) * (-kInnerEdge + x));
  AddWhenPositive<Real>(penalty, -1.0 - x, (kOuterWeight * (x + 1.0)) * (x + 1.0));
  AddWhenPositive<Real>(penalty, -1.0 + x, (kOuterWeight * (-1.0 + x)) * (-1.0 + x));
  return result;
}

}  // namespace

int ReachedBound(double x) {
  if (x >= kAtBound) return 1;
  if (x <= -kAtBound) return -1;
  return 0;
}

double NearBoundEdge(int side) {
  // cos(kHalfPi x) = 0.1 at x = 1 - asin(0.1) / kHalfPi.
  static const double near = 1.0 - std::asin(0.1) / kHalfPi;
  return side > 0 ? near : -near;
}

bool NearBound(double x, int side) { return side * x >= side * NearBoundEdge(side); }

bool FoldedBack(double x) {
  // The sine map is periodic: the scaled value in [-1, 1] with the same transform tells where the value lies.
  return std::fabs(x) > 1.0 && ReachedBound(kInverseHalfPi * std::asin(std::sin(kHalfPi * x))) == 0;
}

bool FixedByBounds(double lower, double upper) { return Within(lower - upper); }

adouble BoundedTransform(adouble x, adouble& penalty, adouble lower, adouble upper) {
  return SineMap<adouble>(x, penalty, lower, upper);
}

double BoundedTransform(double x, double& penalty, double lower, double upper) {
  return SineMap<double>(x, penalty, lower, upper);
}

TransformSlopes BoundedTransformSlopes(double x, double lower, double upper) {
  const double half_width = 0.5 * (upper - lower);
  return {half_width * kHalfPi * std::cos(kHalfPi * x), -half_width * kHalfPi * kHalfPi * std::sin(kHalfPi * x)};
}

double BoundPenaltySlope(double x) {
  const double beyond = std::fabs(x);
  const double sign = x > 0.0 ? 1.0 : -1.0;
  double slope = 0.0;
  if (beyond > kInnerEdge) slope += 2.0 * (beyond - kInnerEdge);
  if (beyond > 1.0) slope += 2.0 * kOuterWeight * (beyond - 1.0);
  return sign * slope;
}

double BoundPenaltyCurvature(double x) {
  const double beyond = std::fabs(x);
  double curvature = 0.0;
  if (beyond > kInnerEdge) curvature += 2.0;
  if (beyond > 1.0) curvature += 2.0 * kOuterWeight;
  return curvature;
}

adouble InverseBoundedTransform(const adouble& value, const adouble& lower, const adouble& upper) {
  if (FixedByBounds(lower.value(), upper.value())) return 0.0;
  if (Within((value - lower).value())) return -1.0;
  if (Within((value - upper).value())) return 1.0;
  return kInverseHalfPi * asin(2.0 * (value - lower) / (upper - lower) - 1.0);
}

double BoundedTransformDerivative(double value, double lower, double upper) {
  const double width = upper - lower;
  const double position = (value - lower) / width;
  const double centred = 2.0 * position - 1.0;
  const double cosine_squared = SmoothFloor(1.0 - centred * centred);
  const double derivative = kScaleFactor / (width * std::sqrt(cosine_squared));
  return std::isnan(derivative) ? 0.0 : derivative;
}

}  // namespace math
}  // namespace utilities
}  // namespace korvel
