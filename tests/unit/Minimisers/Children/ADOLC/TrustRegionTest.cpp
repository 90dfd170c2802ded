// The trust-region step on curvatures whose steps are known by hand, and the search on a kink.
#include "Minimisers/Children/ADOLC/TrustRegion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace korvel {
namespace minimisers {
namespace adolc {
namespace {

double Length(const std::vector<double>& v) { return std::hypot(v[0], v[1]); }

TEST(TrustRegion, TheStepIsNewtonsWithinTheRadiusAndAShiftedNewtonStepOnItsEdge) {
  struct Case {
    const char* name;
    TrustRegion::Matrix curvature;
    std::vector<double> gradient;
    double radius;
    // The step where it is known in closed form; empty where only its shift is.
    std::vector<double> step;
  };
  const Case cases[] = {
      {"Newton's step fits", {{1.0, 0.0}, {0.0, 2.0}}, {1.0, 1.0}, 10.0, {-1.0, -0.5}},
      // 1 / (1 + l)^2 + 1 / (2 + l)^2 = 0.25 at l of about 1.46.
      {"Newton's step is too long", {{1.0, 0.0}, {0.0, 2.0}}, {1.0, 1.0}, 0.5, {}},
      // -1 / (l - 1) has length 1 at l = 2: the step runs down the negative curvature.
      {"the curvature is negative", {{-1.0, 0.0}, {0.0, 2.0}}, {1.0, 0.0}, 1.0, {-1.0, 0.0}},
      {"the curvature is not diagonal", {{2.0, 1.0}, {1.0, -3.0}}, {0.5, -1.0}, 0.3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<double> step = TrustRegion::Step(c.curvature, c.gradient, c.radius);
    ASSERT_EQ(2u, step.size());
    EXPECT_LE(Length(step), 1.1 * c.radius);
    if (!c.step.empty()) {
      EXPECT_NEAR(c.step[0], step[0], 0.1 * c.radius);
      EXPECT_NEAR(c.step[1], step[1], 0.1 * c.radius);
      continue;
    }
    // On the edge, (B + l I) s = -g for one l at which B + l I is positive definite: solve it from both rows.
    EXPECT_GE(Length(step), 0.9 * c.radius);
    const double b00 = c.curvature[0][0], b01 = c.curvature[0][1], b11 = c.curvature[1][1];
    const double shift_0 = -(c.gradient[0] + b00 * step[0] + b01 * step[1]) / step[0];
    const double shift_1 = -(c.gradient[1] + b01 * step[0] + b11 * step[1]) / step[1];
    EXPECT_NEAR(shift_0, shift_1, 1e-9 * std::fabs(shift_0));
    EXPECT_GT(b00 + shift_0, 0.0);
    EXPECT_GT((b00 + shift_0) * (b11 + shift_0) - b01 * b01, 0.0);
  }
}

// Runs the search on a function and its gradient from start, to its end.
TrustRegion RunToItsEnd(const std::vector<double>& start, const TrustRegion::Matrix& curvature,
                        double (*f)(const double*), void (*g)(const double*, double*)) {
  TrustRegion region(2, 4000, 1000, curvature);
  std::vector<double> x = start;
  double gradient[2];
  while (region.status() >= 0) {
    g(x.data(), gradient);
    region.Iterate(x.data(), f(x.data()), gradient);
  }
  return region;
}

// 3 |x - y| + (x + y - 4)^2: its minimum, 0 at (2, 2), lies on the kink x = y, where the gradient is the slope of
// one side of it only.
double Kink(const double* x) { return 3.0 * std::fabs(x[0] - x[1]) + (x[0] + x[1] - 4.0) * (x[0] + x[1] - 4.0); }
void KinkGradient(const double* x, double* g) {
  const double side = x[0] > x[1] ? 3.0 : -3.0;
  g[0] = side + 2.0 * (x[0] + x[1] - 4.0);
  g[1] = -side + 2.0 * (x[0] + x[1] - 4.0);
}

TEST(TrustRegion, OnAKinkTheStepsShrinkUntilNoneWithinTheSmallestRegionLowersTheObjective) {
  // The curvature of one side: 2 in x + y, none across the kink. From (3, 0.5), at 8.5, the steps come down to the
  // kink and along it, accepting every decrease, until none within the smallest region is lower: on the kink, where
  // f is 3 |x - y| + (x + y - 4)^2, no lower than the square of how far x + y is from 4.
  const std::vector<double> start{3.0, 0.5};
  const TrustRegion region = RunToItsEnd(start, {{2.0, 2.0}, {2.0, 2.0}}, Kink, KinkGradient);
  EXPECT_EQ(FMM::kFailed, region.status());
  EXPECT_EQ(FMM::Stop::kSmallestRegion, region.stop());
  // The balls shrink far below the first, until none lowers the objective or the model's step promises no more
  // than the search stops gaining by.
  EXPECT_LT(region.radius(), 1e-6);
  const double* end = region.accepted_point().data();
  EXPECT_LT(Kink(end), 0.1);
  EXPECT_NEAR(end[0], end[1], 1e-3);
}

TEST(TrustRegion, BegunAgainWithTheCurvatureAtItsPointItStepsToTheMinimumOfAQuadratic) {
  // (x - 1)^2 + 10 (y + 2)^2 from (1.05, -1.97), its model begun with a curvature that is no one's: begun again there
  // with the function's own, 2 and 20, the first ball (radius 0.1) holds the minimum (1, -2), which is its next trial
  // point, and the steps before count for nothing.
  auto f = [](const double* x) { return (x[0] - 1.0) * (x[0] - 1.0) + 10.0 * (x[1] + 2.0) * (x[1] + 2.0); };
  std::vector<double> x{1.05, -1.97};
  const double gradient[2] = {2.0 * (x[0] - 1.0), 20.0 * (x[1] + 2.0)};
  TrustRegion region(2, 100, 100, {{50.0, -3.0}, {-3.0, 0.5}});
  region.Iterate(x.data(), f(x.data()), gradient);
  ASSERT_EQ(FMM::kFunctionWanted, region.status());
  region.BeginAgain(x.data(), {{2.0, 0.0}, {0.0, 20.0}});
  EXPECT_EQ(FMM::kFunctionWanted, region.status());
  EXPECT_EQ(TrustRegion::kFirstRadius, region.radius());
  EXPECT_NEAR(1.0, x[0], 1e-12);
  EXPECT_NEAR(-2.0, x[1], 1e-12);
}

}  // namespace
}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
