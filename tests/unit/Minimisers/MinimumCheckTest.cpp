// The verdict on a converged point from its curvature: quadratics whose Hessian, gradient and minimum are known.
#include "Minimisers/MinimumCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvel {
namespace minimisers {
namespace {

using Matrix = MinimumCheck::Matrix;

// The gradient H (x - m) of the quadratic 1/2 (x - m)' H (x - m), at x = m + offset.
std::vector<double> GradientAt(const Matrix& hessian, const std::vector<double>& offset) {
  std::vector<double> gradient(offset.size(), 0.0);
  for (std::size_t i = 0; i < offset.size(); ++i) {
    for (std::size_t j = 0; j < offset.size(); ++j) gradient[i] += hessian[i][j] * offset[j];
  }
  return gradient;
}

TEST(MinimumCheck, PredictsTheDecreaseOfAQuadraticWhateverTheScalesOfItsEstimates) {
  // Two estimates whose scales differ by 1e12: standard errors of about 5e5 and 1e-6, correlation 1 / sqrt(4e-12 x
  // 1e12) = 0.5. From x = m + d the quadratic falls by 1/2 d' H d to its minimum: with d = (1e5, 0) that is
  // 1/2 x 4e-12 x 1e10 = 0.02, with d = (6e5, 0) it is 1/2 x 4e-12 x 3.6e11 = 0.72. The shares are 1/2 g_i d_i:
  // g = H d = (4e-12 x 6e5, 6e5), so (0.72, 0).
  const Matrix hessian = {{4e-12, 1.0}, {1.0, 1e12}};
  const std::vector<double> minimum = {2e6, 3e-5};
  const std::vector<double> lower = {0.0, 0.0};
  const std::vector<double> upper = {1e7, 1e-3};
  struct Case {
    std::vector<double> offset;
    double decrease;
    bool passed;
  };
  const Case cases[] = {{{1e5, 0.0}, 0.02, true}, {{6e5, 0.0}, 0.72, false}, {{0.0, 0.0}, 0.0, true}};
  for (const Case& c : cases) {
    const std::vector<double> values = {minimum[0] + c.offset[0], minimum[1] + c.offset[1]};
    const MinimumCheck::Verdict verdict =
        MinimumCheck::Judge(hessian, GradientAt(hessian, c.offset), values, lower, upper, {true, true});
    EXPECT_TRUE(verdict.not_positive.empty());
    EXPECT_TRUE(verdict.held_by_bound.empty());
    EXPECT_NEAR(c.decrease, verdict.predicted_decrease, 1e-9);
    EXPECT_EQ(c.passed, verdict.Passed()) << c.decrease;
    ASSERT_EQ(2u, verdict.shares.size());
    EXPECT_EQ(0u, verdict.shares[0].estimate);
    EXPECT_NEAR(c.decrease, verdict.shares[0].decrease, 1e-9);
    EXPECT_NEAR(0.0, verdict.shares[1].decrease, 1e-9);
  }
}

TEST(MinimumCheck, NamesTheDirectionsInWhichTheObjectiveDoesNotCurveUp) {
  // [[1, 2], [2, 1]] has the eigenvalues 3 and -1, the second along (1, -1) / sqrt(2); a zero diagonal entry is a
  // direction of curvature 0 along that estimate alone.
  struct Case {
    Matrix hessian;
    double curvature;
    std::vector<std::pair<std::size_t, double>> weights;
  };
  const double root_half = std::sqrt(0.5);
  const Case cases[] = {
      {{{1.0, 2.0}, {2.0, 1.0}}, -1.0, {{0, root_half}, {1, -root_half}}},
      {{{4.0, 0.0}, {0.0, 0.0}}, 0.0, {{1, 1.0}}},
      {{{4.0, 0.0}, {0.0, -9.0}}, -1.0, {{1, 1.0}}},
  };
  for (const Case& c : cases) {
    const MinimumCheck::Verdict verdict =
        MinimumCheck::Judge(c.hessian, {0.0, 0.0}, {1.0, 1.0}, {0.0, 0.0}, {2.0, 2.0}, {true, true});
    EXPECT_FALSE(verdict.Passed());
    ASSERT_EQ(1u, verdict.not_positive.size());
    const MinimumCheck::Direction& direction = verdict.not_positive[0];
    EXPECT_NEAR(c.curvature, direction.curvature, 1e-12);
    ASSERT_EQ(c.weights.size(), direction.weights.size());
    // Weights of equal size come in either order, and an eigenvector's sign is arbitrary: they are compared in the
    // order of the estimates and up to one common sign.
    std::vector<std::pair<std::size_t, double>> weights = direction.weights;
    std::sort(weights.begin(), weights.end());
    const double sign = weights[0].second * c.weights[0].second > 0.0 ? 1.0 : -1.0;
    for (std::size_t w = 0; w < c.weights.size(); ++w) {
      EXPECT_EQ(c.weights[w].first, weights[w].first);
      EXPECT_NEAR(c.weights[w].second, sign * weights[w].second, 1e-9);
    }
  }
  EXPECT_FALSE(MinimumCheck::PositiveDefinite({{1.0, 2.0}, {2.0, 1.0}}, {true, true}));
  // Only the flagged estimates count.
  EXPECT_TRUE(MinimumCheck::PositiveDefinite({{4.0, 0.0}, {0.0, 0.0}}, {true, false}));
}

TEST(MinimumCheck, AnEstimateWhoseMinimumLiesPastABoundIsHeldByIt) {
  // 5 (a - 3)^2 + (b - 1)^2 with a in [0, 2] at 1.999: the Newton step for a is 3 - 1.999, which passes the upper
  // bound 2; held there, b alone is judged: from b = 1.5 it falls by (0.5)^2 = 0.25.
  const Matrix hessian = {{10.0, 0.0}, {0.0, 2.0}};
  const std::vector<double> values = {1.999, 1.5};
  const std::vector<double> gradient = {10.0 * (1.999 - 3.0), 2.0 * (1.5 - 1.0)};
  const MinimumCheck::Verdict verdict =
      MinimumCheck::Judge(hessian, gradient, values, {0.0, -5.0}, {2.0, 5.0}, {true, true});
  EXPECT_FALSE(verdict.Passed());
  ASSERT_EQ(1u, verdict.held_by_bound.size());
  EXPECT_EQ(0u, verdict.held_by_bound[0].estimate);
  EXPECT_EQ(1, verdict.held_by_bound[0].bound);
  EXPECT_NEAR(3.0, verdict.held_by_bound[0].predicted_value, 1e-12);
  EXPECT_TRUE(verdict.not_positive.empty());
  EXPECT_NEAR(0.25, verdict.predicted_decrease, 1e-12);

  // A minimum just inside the bound holds nothing: from 1.9995 to 1.9999 the curvature predicts 5 x 0.0004^2.
  const MinimumCheck::Verdict inside =
      MinimumCheck::Judge({{10.0}}, {10.0 * (1.9995 - 1.9999)}, {1.9995}, {0.0}, {2.0}, {true});
  EXPECT_TRUE(inside.Passed());
  EXPECT_NEAR(5.0 * 0.0004 * 0.0004, inside.predicted_decrease, 1e-15);
}

TEST(MinimumCheck, EstimatesNotJudgedPlayNoPart) {
  // The second estimate's row would make the matrix indefinite, but it is held where it stands.
  const MinimumCheck::Verdict verdict =
      MinimumCheck::Judge({{2.0, 5.0}, {5.0, -1.0}}, {0.2, 3.0}, {1.0, 1.0}, {0.0, 0.0}, {2.0, 2.0}, {true, false});
  EXPECT_TRUE(verdict.not_positive.empty());
  // 1/2 x 0.2^2 / 2.
  EXPECT_NEAR(0.01, verdict.predicted_decrease, 1e-15);
  EXPECT_TRUE(verdict.Passed());
}

}  // namespace
}  // namespace minimisers
}  // namespace korvel
