#include "Minimisers/Children/ADOLC/FitCurvature.h"

#include <algorithm>

#include "Minimisers/Children/ADOLC/BoundedPoint.h"
#include "Utilities/Math/BoundedTransform.h"

namespace korvel {
namespace minimisers {
namespace adolc {

void FitCurvature::Take(const MinimumCheck::Matrix& on_search_scale, const std::vector<double>& gradient,
                        const BoundedPoint& point) {
  // With x(y) the sine map: df/dy = F' x' + p', d2f/dy2 = F'' x'^2 + F' x'' + p''; so F' and F'' follow from the
  // tape's. The tape records the bound penalty p beside the objective F, from +-0.9999 on: where the map's slope
  // has fallen that far, p'' = 2 over x'^2 would stand for a curvature of the objective far above its own, and a
  // variance far below it on the scale the estimate moves on.
  const std::size_t size = static_cast<std::size_t>(point.size());
  curvature_.assign(size, std::vector<double>(size, 0.0));
  slope_.assign(size, 0.0);
  movable_.assign(size, false);
  std::vector<utilities::math::TransformSlopes> map(size);
  for (std::size_t i = 0; i < size; ++i) {
    const int estimate = static_cast<int>(i);
    map[i] =
        utilities::math::BoundedTransformSlopes(point.scaled(estimate), point.lower(estimate), point.upper(estimate));
    movable_[i] = !point.fixed(estimate) && map[i].first != 0.0;
    if (movable_[i])
      slope_[i] = (gradient[i] - utilities::math::BoundPenaltySlope(point.scaled(estimate))) / map[i].first;
  }
  for (std::size_t i = 0; i < size; ++i) {
    for (std::size_t j = 0; j < size; ++j) {
      if (!movable_[i] || !movable_[j]) continue;
      const double map_curvature =
          i == j ? slope_[i] * map[i].second + utilities::math::BoundPenaltyCurvature(point.scaled(static_cast<int>(i)))
                 : 0.0;
      curvature_[i][j] = (on_search_scale[i][j] - map_curvature) / (map[i].first * map[j].first);
    }
  }
  known_ = true;
}

int FitCurvature::moving() const { return static_cast<int>(std::count(movable_.begin(), movable_.end(), true)); }

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
