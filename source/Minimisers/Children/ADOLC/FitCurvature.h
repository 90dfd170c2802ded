// The curvature and the slope of the objective at a point of the search, on the scale the estimates' bounds are
// given on (an estimate's transformation kept): the Hessian and the gradient on the search's own scale, with the
// sine map undone.
#ifndef KORVEL_MINIMISERS_CHILDREN_ADOLC_FITCURVATURE_H_
#define KORVEL_MINIMISERS_CHILDREN_ADOLC_FITCURVATURE_H_

#include <vector>

#include "Minimisers/MinimumCheck.h"

namespace korvel {
namespace minimisers {
namespace adolc {

class BoundedPoint;

class FitCurvature {
 public:
  // From the Hessian and the gradient on the search's scale at the point. Fixed estimates, and those where the map
  // has no slope, do not move: their rows are 0.
  void Take(const MinimumCheck::Matrix& on_search_scale, const std::vector<double>& gradient,
            const BoundedPoint& point);

  bool known() const { return known_; }
  const MinimumCheck::Matrix& curvature() const { return curvature_; }
  const std::vector<double>& slope() const { return slope_; }
  const std::vector<bool>& movable() const { return movable_; }
  int moving() const;

 private:
  MinimumCheck::Matrix curvature_;
  std::vector<double> slope_;
  std::vector<bool> movable_;
  bool known_ = false;
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_FITCURVATURE_H_
