// The trust-region step on curvatures whose steps are known by hand, and the search on a kink.
#include "Minimisers/Children/ADOLC/TrustRegion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Minimisers/Cholesky.h"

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

// The step as a search that tries each shift in turn finds it: from minus the least diagonal entry, or else from a
// thousandth of |g| / radius plus the largest row sum of |B|, halved while Newton's step on 1/|s(l)| - 1/radius falls
// outside the bounds found, until the step is within a tenth of the radius of its edge.
std::vector<double> OneShiftAtATime(const TrustRegion::Matrix& curvature, const std::vector<double>& gradient,
                                    double radius) {
  const std::size_t size = gradient.size();
  auto length_of = [](const std::vector<double>& v) {
    double sum = 0.0;
    for (double x : v) sum += x * x;
    return std::sqrt(sum);
  };
  TrustRegion::Matrix factor;
  std::vector<double> step;
  if (cholesky::Factorise(curvature, 0.0, 0.0, factor)) {
    step = cholesky::Solve(factor, gradient);
    for (double& s : step) s = -s;
    if (length_of(step) <= radius) return step;
  }
  double low = 0.0;
  double high = length_of(gradient) / radius;
  double widest = 0.0;
  for (std::size_t i = 0; i < size; ++i) {
    double row = 0.0;
    for (std::size_t j = 0; j < size; ++j) row += std::fabs(curvature[i][j]);
    widest = std::max(widest, row);
    low = std::max(low, -curvature[i][i]);
  }
  high += widest;
  double shift = low > 0.0 ? low : 1e-3 * high;
  for (int attempt = 0; attempt < 60; ++attempt) {
    if (!cholesky::Factorise(curvature, shift, 0.0, factor)) {
      low = shift;
      shift = std::max(std::sqrt(std::max(low, 1e-300) * high), low + 0.01 * (high - low));
      continue;
    }
    step = cholesky::Solve(factor, gradient);
    for (double& s : step) s = -s;
    const double length = length_of(step);
    if (std::fabs(length - radius) <= 0.1 * radius) return step;
    (length > radius ? low : high) = shift;
    const std::vector<double> z = cholesky::Forward(factor, step);
    double zz = 0.0;
    for (double x : z) zz += x * x;
    double next = shift + (length * length / zz) * (length - radius) / radius;
    if (!(next > low && next < high)) next = low > 0.0 ? std::sqrt(low * high) : 0.5 * (low + high);
    shift = next;
  }
  return {};
}

TEST(TrustRegion, AGuessAtWhereTheShiftsHalvingEndsChangesNoStep) {
  // Curvatures whose entries span 1e3 to 1e18, as near a catch at its cap, start the search for the shift far above
  // the one it ends at. Where the halving of a step before ended, far below, far above or just there, decides only
  // where the search for this one's end begins: the step is the same to the last bit as trying each shift in turn
  // finds, on the ball's edge, and (B + l I) s = -g holds for one l in every row.
  struct Case {
    const char* name;
    TrustRegion::Matrix curvature;
    std::vector<double> gradient;
    double radius;
  };
  const Case cases[] = {
      {"badly scaled", {{1e3, 2.0, 0.0}, {2.0, 1e10, 3e4}, {0.0, 3e4, 1e18}}, {1.0, 1e5, 1e9}, 1e-4},
      // Its first shift is below minus its least eigenvalue.
      {"badly scaled and not positive definite",
       {{491500.0, 5.583e8, -5.11e6}, {5.583e8, 161.7, -8.593e8}, {-5.11e6, -8.593e8, 66.78}},
       {2.848e9, -2.345, 2.38e6},
       0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double own = 0.0;
    const std::vector<double> step = TrustRegion::Step(c.curvature, c.gradient, c.radius, &own);
    EXPECT_EQ(OneShiftAtATime(c.curvature, c.gradient, c.radius), step);
    EXPECT_GT(own, 0.0);
    for (double guess : {1e-300, 1e300, own}) {
      double end = guess;
      EXPECT_EQ(step, TrustRegion::Step(c.curvature, c.gradient, c.radius, &end)) << "guess " << guess;
      EXPECT_EQ(own, end);
    }
    const double length = std::sqrt(step[0] * step[0] + step[1] * step[1] + step[2] * step[2]);
    EXPECT_NEAR(c.radius, length, 0.1 * c.radius);
    // Each row's l, and how far rounding may move it: the sizes of the terms that cancel in g + B s, over |s|.
    double shifts[3];
    double slack[3];
    for (int i = 0; i < 3; ++i) {
      double row = c.gradient[i];
      double size = std::fabs(c.gradient[i]);
      for (int j = 0; j < 3; ++j) {
        row += c.curvature[i][j] * step[j];
        size += std::fabs(c.curvature[i][j] * step[j]);
      }
      shifts[i] = -row / step[i];
      slack[i] = 1e-12 * size / std::fabs(step[i]);
    }
    EXPECT_NEAR(shifts[0], shifts[1], slack[0] + slack[1]);
    EXPECT_NEAR(shifts[0], shifts[2], slack[0] + slack[2]);
    // B + l I is positive definite: its leading minors are positive.
    const double l = shifts[0];
    const double b00 = c.curvature[0][0] + l, b11 = c.curvature[1][1] + l, b22 = c.curvature[2][2] + l;
    const double b01 = c.curvature[0][1], b02 = c.curvature[0][2], b12 = c.curvature[1][2];
    EXPECT_GT(b00, 0.0);
    EXPECT_GT(b00 * b11 - b01 * b01, 0.0);
    EXPECT_GT(b00 * (b11 * b22 - b12 * b12) - b01 * (b01 * b22 - b12 * b02) + b02 * (b01 * b12 - b11 * b02), 0.0);
  }
}

// Runs the search on a function and its gradient from start, to its end.
template <typename Function, typename Gradient>
TrustRegion RunToItsEnd(const std::vector<double>& start, const TrustRegion::Matrix& curvature, Function f,
                        Gradient g) {
  const int n = static_cast<int>(start.size());
  TrustRegion region(n, 4000, 1000, curvature);
  std::vector<double> x = start;
  std::vector<double> gradient(start.size());
  while (region.status() >= 0) {
    g(x.data(), gradient.data());
    region.Iterate(x.data(), f(x.data()), gradient.data());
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

TEST(TrustRegion, StepsShortOfAKinkAreTakenWhileTheyGain) {
  // From 0 the objective falls with slope -below up to the kink at x = kink and rises with slope above beyond it, as
  // where a catch meets its cap; the model, with no curvature, steps to the edge of every ball. Each step past the
  // kink fails and shrinks the ball, until the steps fall short of it and gain: the search ends within the kink's
  // last half, at an objective below -below * kink / 2.
  struct Case {
    const char* name;
    double kink;
    double below;
    double above;
  };
  const Case cases[] = {
      // The steps that gain are shorter than a billionth of the bounds' width, and each gains 1e-5.
      {"the kink is 1e-11 away", 1e-11, 1e6, 1e17},
      // Each step that gains, on its ball's edge, promises less than 1e-8, the least the search goes on for: it is
      // tried all the same.
      {"each step promises 1e-9", 1e-6, 1e-3, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto f = [&c](const double* x) {
      return x[0] <= c.kink ? -c.below * x[0] : -c.below * c.kink + c.above * (x[0] - c.kink);
    };
    auto g = [&c](const double* x, double* gradient) { gradient[0] = x[0] <= c.kink ? -c.below : c.above; };
    const TrustRegion region = RunToItsEnd({0.0}, {{0.0}}, f, g);
    EXPECT_EQ(FMM::kFailed, region.status());
    EXPECT_EQ(FMM::Stop::kSmallestRegion, region.stop());
    const double end = region.accepted_point()[0];
    EXPECT_GT(end, 0.5 * c.kink);
    EXPECT_LE(end, c.kink);
    EXPECT_LT(f(&end), -0.5 * c.below * c.kink);
  }
}

}  // namespace
}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
