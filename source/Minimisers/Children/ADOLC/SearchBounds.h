// What a search's gradient at its point shows of the estimates at their bounds: the objective's own slope there,
// and which of them a bound holds, where the objective still falls beyond the bound by so little on the way to it
// that a fit may stand there.
#ifndef KORVEL_MINIMISERS_CHILDREN_ADOLC_SEARCHBOUNDS_H_
#define KORVEL_MINIMISERS_CHILDREN_ADOLC_SEARCHBOUNDS_H_

#include <vector>

#include "Minimisers/Children/ADOLC/SearchOutcome.h"

namespace korvel {
namespace minimisers {
namespace adolc {

class BoundedPoint;

class SearchBounds {
 public:
  // The objective's slope in the value of estimate i at the point: the search's gradient less the bound penalty's,
  // through the map; not a number where the map shows the search no slope.
  static double ObjectiveSlope(const BoundedPoint& point, const std::vector<double>& gradient, int i);
  // Each estimate at a bound, short of the fold, where the objective still falls beyond the bound, by no more than
  // the check's margin up to it: with the objective's slope there, on the estimate's scale, and what moving to the
  // bound would gain.
  static std::vector<HeldAtBound> Held(const BoundedPoint& point, const std::vector<double>& gradient);
  static bool Holds(const std::vector<HeldAtBound>& held, int estimate);
  // The first estimate that the point leaves at or beyond a bound that does not hold it, or -1 when there is none.
  static int FirstNotHeld(const BoundedPoint& point, const std::vector<HeldAtBound>& held);
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_SEARCHBOUNDS_H_
