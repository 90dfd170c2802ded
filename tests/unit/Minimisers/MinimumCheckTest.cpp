// The verdict on a converged point from its curvature: quadratics whose Hessian, gradient and minimum are known.
#include "Minimisers/MinimumCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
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
  // 1e12) = 0.5. From x = m + d the quadratic falls by 1/2 d' H d to its minimum: with d = (5e4, 0) that is
  // 1/2 x 4e-12 x 2.5e9 = 0.005, within the margin of 0.01, with d = (1e5, 0) 1/2 x 4e-12 x 1e10 = 0.02, with
  // d = (6e5, 0) 1/2 x 4e-12 x 3.6e11 = 0.72. The shares are 1/2 g_i d_i: g = H d = (4e-12 x 6e5, 6e5), so (0.72, 0).
  const Matrix hessian = {{4e-12, 1.0}, {1.0, 1e12}};
  const std::vector<double> minimum = {2e6, 3e-5};
  const std::vector<double> lower = {0.0, 0.0};
  const std::vector<double> upper = {1e7, 1e-3};
  struct Case {
    std::vector<double> offset;
    double decrease;
    bool passed;
  };
  const Case cases[] = {
      {{5e4, 0.0}, 0.005, true}, {{1e5, 0.0}, 0.02, false}, {{6e5, 0.0}, 0.72, false}, {{0.0, 0.0}, 0.0, true}};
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

TEST(MinimumCheck, FindsTheSpectrumOfAMatrixThatOneSweepDoesNotDiagonalise) {
  // The 5 x 5 tridiagonal matrix with 1 on its diagonal and 1.5 beside it has the eigenvalues 1 + 3 cos(k pi / 6),
  // k = 1 to 5: 3.598, 2.5, 1, -0.5 and -1.598, with the eigenvectors sin(j k pi / 6), j = 1 to 5, over sqrt(3).
  // The two that are negative: k = 5, (0.5, -0.866, 1, -0.866, 0.5) / sqrt(3), every weight named, and k = 4,
  // (0.866, -0.866, 0, 0.866, -0.866) / sqrt(3), all but the middle one.
  Matrix hessian(5, std::vector<double>(5, 0.0));
  for (std::size_t i = 0; i < 5; ++i) {
    hessian[i][i] = 1.0;
    if (i + 1 < 5) hessian[i][i + 1] = hessian[i + 1][i] = 1.5;
  }
  const std::vector<double> zero(5, 0.0);
  const MinimumCheck::Verdict verdict = MinimumCheck::Judge(hessian, zero, std::vector<double>(5, 1.0), zero,
                                                            std::vector<double>(5, 2.0), std::vector<bool>(5, true));
  const double pi = std::acos(-1.0);
  const double third = 1.0 / std::sqrt(3.0);
  struct Expected {
    double curvature;
    std::vector<double> weights;
  };
  const Expected expected[] = {
      {1.0 + 3.0 * std::cos(5.0 * pi / 6.0), {0.5 * third, -0.5, 1.0 * third, -0.5, 0.5 * third}},
      {1.0 + 3.0 * std::cos(4.0 * pi / 6.0), {0.5, -0.5, 0.0, 0.5, -0.5}},
  };
  ASSERT_EQ(2u, verdict.not_positive.size());
  EXPECT_NEAR(1.0 + 3.0 * std::cos(pi / 6.0), verdict.largest_curvature, 1e-12);
  for (std::size_t d = 0; d < 2; ++d) {
    const MinimumCheck::Direction& direction = verdict.not_positive[d];
    EXPECT_NEAR(expected[d].curvature, direction.curvature, 1e-12);
    EXPECT_FALSE(direction.flat);
    std::vector<double> weights(5, 0.0);
    for (const std::pair<std::size_t, double>& weight : direction.weights) weights[weight.first] = weight.second;
    // An eigenvector's sign is arbitrary; the largest weight is positive in the expected one.
    const double sign = weights[d == 0 ? 2 : 0] > 0.0 ? 1.0 : -1.0;
    for (std::size_t j = 0; j < 5; ++j) EXPECT_NEAR(expected[d].weights[j], sign * weights[j], 1e-9) << d << " " << j;
  }
}

TEST(MinimumCheck, TellsAFlatDirectionFromOneThatCurvesDown) {
  // [[1, r], [r, 1]] has the eigenvalues 1 + r and 1 - r: with r = 1 + 1e-9 the second is -1e-9, 5e-10 of the
  // largest and so flat; with r = 1 + 1e-6 it is -1e-6, 5e-7 of the largest, which curves down. The bounds lie so
  // far off that the objective falls by 1/2 x 1e-6 x 1e12 along it before one.
  struct Case {
    double r;
    bool flat;
  };
  for (const Case& c : {Case{1.0 + 1e-9, true}, Case{1.0 + 1e-6, false}}) {
    const MinimumCheck::Verdict verdict =
        MinimumCheck::Judge({{1.0, c.r}, {c.r, 1.0}}, {0.0, 0.0}, {1e6, 1e6}, {0.0, 0.0}, {2e6, 2e6}, {true, true});
    ASSERT_EQ(1u, verdict.not_positive.size()) << c.r;
    EXPECT_NEAR(1.0 - c.r, verdict.not_positive[0].curvature, 1e-14) << c.r;
    EXPECT_EQ(c.flat, verdict.not_positive[0].flat) << c.r;
    EXPECT_FALSE(verdict.Passed());
  }
}

// I - (1 - e) v v' with v = (1, ..., 1) / sqrt(n): the eigenvalue e along v, 1 along every direction across it. Its
// pivots lie far above e (the last is about n e), so a factorisation alone takes e for curvature.
Matrix FlatAlongTheDiagonal(std::size_t n, double e) {
  Matrix matrix(n, std::vector<double>(n, 0.0));
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = 0; j < n; ++j) matrix[i][j] = (i == j ? 1.0 : 0.0) - (1.0 - e) / static_cast<double>(n);
  }
  return matrix;
}

TEST(MinimumCheck, ACurvatureWithinRoundingOfZeroIsFlatThoughEveryPivotIsAboveIt) {
  // Ten estimates that enter the objective only together, as a product would: the curvature along v is e, at most
  // 1e-8 of the largest, 1, and so flat, whatever the pivots; at e = 1e-6 it is curvature, the bounds so far off that
  // the objective rises by 1/2 x 1e-6 x 1e12 along it before one.
  struct Case {
    double e;
    bool flat;
  };
  const std::size_t n = 10;
  const std::vector<double> zero(n, 0.0);
  for (const Case& c : {Case{5e-9, true}, Case{-5e-9, true}, Case{1e-6, false}}) {
    const Matrix hessian = FlatAlongTheDiagonal(n, c.e);
    const MinimumCheck::Verdict verdict = MinimumCheck::Judge(hessian, zero, std::vector<double>(n, 1e6), zero,
                                                              std::vector<double>(n, 2e6), std::vector<bool>(n, true));
    EXPECT_EQ(!c.flat, verdict.Passed()) << c.e;
    EXPECT_EQ(!c.flat, MinimumCheck::PositiveDefinite(hessian, std::vector<bool>(n, true))) << c.e;
    if (!c.flat) continue;
    ASSERT_EQ(1u, verdict.not_positive.size()) << c.e;
    EXPECT_TRUE(verdict.not_positive[0].flat);
    // Every estimate has the weight 1 / sqrt(10) in it, above the quarter that names one.
    EXPECT_EQ(n, verdict.not_positive[0].weights.size());
  }
}

TEST(MinimumCheck, ACurvatureBeyondRoundingIsCurvatureHoweverLittleTheBoundsLeaveIt) {
  // [[1, r], [r, 1]] with r = 1 - 2e-6 curves by 2e-6 along (1, -1) / sqrt(2), 1e-6 of the largest, 2: no rounding,
  // though from (5, 5), with bounds 0 to 10, the objective rises by only 1/2 x 2e-6 x 50 = 5e-5 along it to a bound.
  // The point is a minimum.
  const double r = 1.0 - 2e-6;
  const MinimumCheck::Verdict verdict =
      MinimumCheck::Judge({{1.0, r}, {r, 1.0}}, {0.0, 0.0}, {5.0, 5.0}, {0.0, 0.0}, {10.0, 10.0}, {true, true});
  EXPECT_TRUE(verdict.Passed());
  EXPECT_TRUE(verdict.not_positive.empty());
}

TEST(MinimumCheck, NamesTheEstimatesThatMoveTheObjectiveByAtMostTheMarginAcrossTheirBounds) {
  // Estimate 0 has the curvature 0.01 (a normal prior of sigma 10), at 1 within 0.5 to 2: alone to its farther bound
  // the objective rises by 1/2 x 0.01 x 1^2 = 0.005. Estimate 1 has the curvature 4: 1/2 x 4 x 1 = 2. At sigma 7
  // (1 / 49) the first rises by 0.0102 and at 0.03 by 0.015, beyond the margin; at 0.02 by 0.01, within it.
  struct Case {
    double curvature;
    bool loose;
  };
  for (const Case& c : {Case{0.01, true}, Case{1.0 / 49.0, false}, Case{0.03, false}, Case{0.02, true}}) {
    const MinimumCheck::Verdict verdict = MinimumCheck::Judge({{c.curvature, 0.0}, {0.0, 4.0}}, {0.0, 0.0}, {1.0, 1.0},
                                                              {0.5, 0.0}, {2.0, 2.0}, {true, true}, 41.3);
    EXPECT_TRUE(verdict.Passed()) << c.curvature;
    ASSERT_EQ(c.loose ? 1u : 0u, verdict.loose.size()) << c.curvature;
    if (!c.loose) continue;
    EXPECT_EQ(0u, verdict.loose[0].estimate);
    EXPECT_NEAR(0.5 * c.curvature, verdict.loose[0].change, 1e-15);
  }
}

TEST(MinimumCheck, AnEstimateTheObjectiveDoesNotReadIsFlatWhateverTheSignOfItsRounding) {
  // An estimate whose own curvature, 1e-14 in size, moves the objective by 1/2 x 1e-14 x 10^2 = 5e-13 across its
  // bounds, below 1e-8 of the objective, 40: rounding, of either sign, though the unit diagonal would make it 1. Its
  // rounding coupling to the other estimate plays no part.
  for (const double rounding : {1e-14, -1e-14}) {
    const MinimumCheck::Verdict verdict = MinimumCheck::Judge({{4.0, 1e-9}, {1e-9, rounding}}, {0.0, 0.0}, {1.0, 5.0},
                                                              {0.0, 0.0}, {2.0, 10.0}, {true, true}, 40.0);
    EXPECT_FALSE(verdict.Passed()) << rounding;
    ASSERT_EQ(1u, verdict.not_positive.size()) << rounding;
    EXPECT_TRUE(verdict.not_positive[0].flat) << rounding;
    ASSERT_EQ(1u, verdict.not_positive[0].weights.size());
    EXPECT_EQ(1u, verdict.not_positive[0].weights[0].first);
  }
}

TEST(MinimumCheck, TheOthersFollowAnEstimateToTheLeastObjectiveTheirQuadraticAllows) {
  // With estimate 0 moved by 1, 1/2 x' H x is least where H_11 x_1 = -H_10: x_1 = -1 / 4 with H_11 4, H_10 1; an
  // estimate not flagged stays. Where the others' curvature is flat there is no such point.
  const Matrix hessian = {{2.0, 1.0, 3.0}, {1.0, 4.0, 0.0}, {3.0, 0.0, 5.0}};
  const std::vector<double> direction = MinimumCheck::Following(hessian, {true, true, false}, 0);
  ASSERT_EQ(3u, direction.size());
  EXPECT_EQ(1.0, direction[0]);
  EXPECT_NEAR(-0.25, direction[1], 1e-15);
  EXPECT_EQ(0.0, direction[2]);
  EXPECT_TRUE(MinimumCheck::Following({{2.0, 1.0}, {1.0, 0.0}}, {true, true}, 0).empty());
}

TEST(MinimumCheck, SaysWhyAMatrixCannotBeFactorised) {
  // After scaling to a unit diagonal, FlatAlongTheDiagonal(10, 5e-9) has the eigenvalues 1 / 0.9 and 5e-9 / 0.9:
  // condition 2e8. [[1, 2], [2, 1]] has the eigenvalue -1.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    Matrix matrix;
    std::string fault;
  };
  const Case cases[] = {
      {{{4.0, 1.0}, {1.0, 1e-6}}, "is not positive definite"},
      {{{1.0, 2.0}, {2.0, 1.0}}, "is not positive definite"},
      {FlatAlongTheDiagonal(10, 5e-9), "is numerically singular, condition 2e+08"},
      {{{1.0, nan}, {nan, 1.0}}, "holds values that are not finite"},
      {{{4.0, 1.0}, {1.0, 1.0}}, ""},
      {{{1e12, 0.0}, {0.0, 1e-12}}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.fault, MinimumCheck::Fault(c.matrix, std::vector<bool>(c.matrix.size(), true)));
}

TEST(MinimumCheck, ACurvatureThatIsNotFiniteIsNamedByItsRowsAndJudgesNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    Matrix hessian;
    std::vector<std::size_t> rows;
  };
  const Case cases[] = {
      {{{1.0, nan}, {nan, 1.0}}, {0, 1}},
      {{{1.0, 0.0, 0.0}, {0.0, inf, 0.0}, {0.0, 0.0, 1.0}}, {1}},
  };
  for (const Case& c : cases) {
    const std::size_t size = c.hessian.size();
    const MinimumCheck::Verdict verdict = MinimumCheck::Judge(
        c.hessian, std::vector<double>(size, 0.1), std::vector<double>(size, 1.0), std::vector<double>(size, 0.0),
        std::vector<double>(size, 2.0), std::vector<bool>(size, true));
    EXPECT_EQ(c.rows, verdict.not_finite);
    EXPECT_TRUE(verdict.not_positive.empty());
    EXPECT_TRUE(verdict.held_by_bound.empty());
    EXPECT_FALSE(verdict.Passed());
  }
}

TEST(MinimumCheck, GivesTheGradientOnTheScaleOfUnitCurvatures) {
  // diag(4, -9) scales by 1/2 and 1/3: the gradient (2, 6) becomes (1, 2), the second estimate's the larger.
  const MinimumCheck::Verdict verdict =
      MinimumCheck::Judge({{4.0, 0.0}, {0.0, -9.0}}, {2.0, 6.0}, {1.0, 1.0}, {0.0, 0.0}, {2.0, 2.0}, {true, true});
  ASSERT_EQ(2u, verdict.steepest.size());
  EXPECT_EQ(1u, verdict.steepest[0].estimate);
  EXPECT_NEAR(2.0, verdict.steepest[0].gradient, 1e-15);
  EXPECT_EQ(0u, verdict.steepest[1].estimate);
  EXPECT_NEAR(1.0, verdict.steepest[1].gradient, 1e-15);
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
  // With both free the Newton step predicts 1/2 (g_a^2 / 10 + g_b^2 / 2) = 1/2 (10.02001 + 0.5) = 5.260005; the bound
  // comes after t = 0.001 / 1.001 of the step, where the quadratic has fallen by 5.260005 t (2 - t) = 0.0105042510.
  EXPECT_NEAR(5.260005, verdict.held_by_bound[0].decrease, 1e-12);
  EXPECT_NEAR(0.0105042510, verdict.held_by_bound[0].decrease_to_bound, 1e-10);
  EXPECT_TRUE(verdict.not_positive.empty());
  EXPECT_NEAR(0.25, verdict.predicted_decrease, 1e-12);
  // Held back from 0.0105 by the bound, more than the margin of 0.01: not shown to be held; the further decrease is
  // that and b's 0.25.
  EXPECT_NEAR(0.2605042510, verdict.FurtherDecrease(), 1e-10);

  // From a = 1.9999, with b at its minimum, the Newton step is a's alone, 1.0001 long, and predicts
  // 1/2 g_a^2 / 10 = 1/2 x 10.001^2 / 10 = 5.00100005; the bound comes after t = 0.0001 / 1.0001 of it, where the
  // quadratic has fallen by 5.00100005 t (2 - t) = 0.00100005: within the margin, so the bound holds a and the point
  // passes.
  const MinimumCheck::Verdict held =
      MinimumCheck::Judge(hessian, {10.0 * (1.9999 - 3.0), 0.0}, {1.9999, 1.0}, {0.0, -5.0}, {2.0, 5.0}, {true, true});
  ASSERT_EQ(1u, held.held_by_bound.size());
  EXPECT_NEAR(5.00100005 * (0.0001 / 1.0001) * (2.0 - 0.0001 / 1.0001), held.held_by_bound[0].decrease_to_bound, 1e-12);
  EXPECT_TRUE(held.Passed());

  // A minimum just inside the bound holds nothing: from 1.9995 to 1.9999 the curvature predicts 5 x 0.0004^2.
  const MinimumCheck::Verdict inside =
      MinimumCheck::Judge({{10.0}}, {10.0 * (1.9995 - 1.9999)}, {1.9995}, {0.0}, {2.0}, {true});
  EXPECT_TRUE(inside.Passed());
  EXPECT_NEAR(5.0 * 0.0004 * 0.0004, inside.predicted_decrease, 1e-15);
}

TEST(MinimumCheck, EstimatesNotJudgedPlayNoPart) {
  // The second estimate's row would make the matrix indefinite, but it is held where it stands.
  const MinimumCheck::Verdict verdict =
      MinimumCheck::Judge({{2.0, 5.0}, {5.0, -1.0}}, {0.1, 3.0}, {1.0, 1.0}, {0.0, 0.0}, {2.0, 2.0}, {true, false});
  EXPECT_TRUE(verdict.not_positive.empty());
  // 1/2 x 0.1^2 / 2.
  EXPECT_NEAR(0.0025, verdict.predicted_decrease, 1e-15);
  EXPECT_TRUE(verdict.Passed());
}

}  // namespace
}  // namespace minimisers
}  // namespace korvel
