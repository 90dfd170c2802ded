// The curvature and the slope of the objective on the scale of the bounds, from the tape's on the search's scale,
// with the sine map undone and, from +-0.9999 on, the bound penalty that the tape records beside the objective
// taken out.
#include "Minimisers/Children/ADOLC/FitCurvature.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Minimisers/Children/ADOLC/BoundedPoint.h"

namespace korvel {
namespace minimisers {
namespace adolc {
namespace {

TEST(FitCurvatureTest, TheObjectivesOwnCurvatureInsideAndAtABound) {
  // Both estimates between 0 and 2: x = 1 + sin(k y), k = 1.57079633, so x' = k cos(k y) and x'' = -k^2 sin(k y).
  // The first stands inside, the second at 0.99995, past the penalty's inner edge 0.9999, where the penalty adds
  // 2 (y - 0.9999) to the slope and 2 to the curvature on the search's scale.
  const std::vector<adouble> lower = {0.0, 0.0};
  const std::vector<adouble> upper = {2.0, 2.0};
  const std::vector<double> y = {0.3, 0.99995};
  BoundedPoint point(lower, upper);
  point.MoveTo(y);
  point.Map();
  const double k = 1.57079633;
  double first[2], second[2];
  for (int i = 0; i < 2; ++i) {
    first[i] = k * std::cos(k * y[i]);
    second[i] = -k * k * std::sin(k * y[i]);
  }
  const double penalty_slope[2] = {0.0, 2.0 * (0.99995 - 0.9999)};
  const double penalty_curvature[2] = {0.0, 2.0};
  // The objective's own slope and curvature on the scale of the bounds.
  const double slope[2] = {-3.0, 0.5};
  const double curvature[2][2] = {{5.0, 1.0}, {1.0, 2.0}};

  std::vector<double> gradient(2);
  MinimumCheck::Matrix on_search_scale(2, std::vector<double>(2));
  for (int i = 0; i < 2; ++i) {
    gradient[i] = slope[i] * first[i] + penalty_slope[i];
    for (int j = 0; j < 2; ++j) on_search_scale[i][j] = curvature[i][j] * first[i] * first[j];
    on_search_scale[i][i] += slope[i] * second[i] + penalty_curvature[i];
  }
  FitCurvature fit;
  fit.Take(on_search_scale, gradient, point);
  ASSERT_TRUE(fit.known());
  EXPECT_EQ(2, fit.moving());
  for (int i = 0; i < 2; ++i) {
    // Beside the penalty's 2 over x'^2 = 1.5e-8 at the bound, the objective's own 2 is a rounding of 1e-7 or so.
    EXPECT_NEAR(slope[i], fit.slope()[i], 1e-6) << i;
    for (int j = 0; j < 2; ++j) EXPECT_NEAR(curvature[i][j], fit.curvature()[i][j], 1e-6) << i << ", " << j;
  }
}

}  // namespace
}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
