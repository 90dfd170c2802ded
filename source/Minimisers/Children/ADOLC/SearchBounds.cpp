/*
 * Reads the objective's own slope in each estimate from a search's gradient at a bounded point,
 * and finds which estimates at a bound the bound holds. ObjectiveSlope takes the bound penalty's
 * slope out of the gradient and undoes the map. Held applies it to each free estimate at a bound
 * short of the fold. FirstNotHeld then finds the first free estimate at or beyond a bound that
 * Held did not keep, using Holds as the lookup.
 */
#include "Minimisers/Children/ADOLC/SearchBounds.h"

#include <cmath>
#include <limits>

#include "Minimisers/Children/ADOLC/BoundedPoint.h"
#include "Minimisers/MinimumCheck.h"
#include "Utilities/Math/BoundedTransform.h"

namespace korvel {
namespace minimisers {
namespace adolc {

double SearchBounds::ObjectiveSlope(const BoundedPoint& point, const std::vector<double>& gradient, int i) {
  const double scaled = point.scaled(i);
  const double map = utilities::math::BoundedTransformSlopes(scaled, point.lower(i), point.upper(i)).first;
  // The negated test is also true where the map slope is NaN, so a zero, negative or NaN slope
  // gives NaN rather than a division by it.
  if (!(map > 0.0)) return std::numeric_limits<double>::quiet_NaN();
  // Takes the penalty's share out of the gradient on the search's scale, then divides by the map's
  // slope to reach the value's scale: a gradient of 3, a penalty slope of 1 and a map slope of 0.5
  // give 4.
  return (gradient[i] - utilities::math::BoundPenaltySlope(scaled)) / map;
}

std::vector<HeldAtBound> SearchBounds::Held(const BoundedPoint& point, const std::vector<double>& gradient) {
  std::vector<HeldAtBound> held;
  for (int i = 0; i < point.size(); ++i) {
    const double scaled = point.scaled(i);
    const int side = utilities::math::ReachedBound(scaled);
    // Skips fixed estimates, those at no bound, and those at or past the fold (|scaled| of 1 or
    // more); those past it are left to FirstNotHeld and the folded-back warning.
    if (point.fixed(i) || side == 0 || std::fabs(scaled) >= 1.0) continue;
    const double slope = ObjectiveSlope(point, gradient, i);
    if (std::isnan(slope)) continue;
    // A linear guess at the gain from moving the rest of the way: a slope of -2 with the value
    // 0.01 short of the upper bound gives 0.02.
    const double decrease = std::fabs(slope * (point.bound(i, side) - point.value(i)));
    // A negative product means the objective falls towards the bound and past it, as a negative
    // slope at an upper bound (side 1) does.
    if (side * slope < 0.0 && decrease <= MinimumCheck::kMargin) held.push_back({i, side, slope, decrease});
  }
  return held;
}

bool SearchBounds::Holds(const std::vector<HeldAtBound>& held, int estimate) {
  for (const HeldAtBound& at : held) {
    if (at.estimate == estimate) return true;
  }
  return false;
}

int SearchBounds::FirstNotHeld(const BoundedPoint& point, const std::vector<HeldAtBound>& held) {
  for (int i = 0; i < point.size(); ++i) {
    if (!point.fixed(i) && utilities::math::ReachedBound(point.scaled(i)) != 0 && !Holds(held, i)) return i;
  }
  return -1;
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
