// Checks the bounded mapping and its penalty, both evaluated directly and through a recorded tape.
#include "Utilities/Math/BoundedTransform.h"

#include <adolc/drivers/drivers.h>
#include <adolc/taping.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace korvel {
namespace utilities {
namespace math {
namespace {

constexpr double kLower = 2.0;
constexpr double kUpper = 6.0;
constexpr double kHalfPi = 1.57079633;

TEST(BoundedTransform, ValuesAndPenalties) {
  struct Case {
    double x;
    double value;
    double penalty_added;
    double value_tolerance;
  };
  // Bounds 2 and 6; penalties worked by hand: a small square beyond +-0.9999, plus
  // 100000 times the square beyond +-1.
  const double folded_half = 4.0 + 2.0 * std::sin(kHalfPi * 0.5);  // 1.5 folds back onto 0.5
  const std::vector<Case> cases = {
      {0.0, 4.0, 0.0, 0.0},
      {1.0, 6.0, 1e-8, 0.0},  // sin(1.57079633) rounds to exactly 1
      {-1.0, 2.0, 1e-8, 0.0},
      {0.9999, 4.0 + 2.0 * std::sin(kHalfPi * 0.9999), 0.0, 1e-12},  // the edges add nothing
      {-0.9999, 4.0 - 2.0 * std::sin(kHalfPi * 0.9999), 0.0, 1e-12},
      {0.99995, 4.0 + 2.0 * std::sin(kHalfPi * 0.99995), 2.5e-9, 1e-12},
      {1.5, folded_half, 0.25010001 + 25000.0, 1e-8},
      {-1.2, 4.0 - 2.0 * 0.9510565163, 0.04004001 + 4000.0, 1e-8},  // sin(108 degrees) = 0.9510565163
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("x = " + std::to_string(c.x));
    adouble penalty = 0.5;  // terms add to what is already there
    adouble result = BoundedTransform(c.x, penalty, kLower, kUpper);
    EXPECT_NEAR(c.value, result.value(), c.value_tolerance);
    EXPECT_NEAR(0.5 + c.penalty_added, penalty.value(), 1e-12 * (1.0 + c.penalty_added));
    // Off the tape, in plain numbers, the very same values: the search's trace shows these for the tape's.
    double plain_penalty = 0.5;
    EXPECT_EQ(result.value(), BoundedTransform(c.x, plain_penalty, kLower, kUpper));
    EXPECT_EQ(penalty.value(), plain_penalty);
  }
}

TEST(BoundedTransform, EqualBoundsGiveTheBound) {
  for (double x : {-3.0, 0.3, 7.0}) {
    adouble penalty = 0.0;
    EXPECT_EQ(3.0, BoundedTransform(x, penalty, 3.0, 3.0).value());
  }
}

TEST(BoundedTransform, InverseUndoesTheForwardMap) {
  struct Case {
    double value;
    double scaled;
  };
  // asin(0.5) = pi / 6, over 1.57079633.
  const std::vector<Case> cases = {{4.0, 0.0}, {5.0, (M_PI / 6.0) / kHalfPi}, {2.0, -1.0},
                                   {6.0, 1.0}, {2.0 + 1e-16, -1.0},           {6.0 - 1e-16, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("value = " + std::to_string(c.value));
    const double scaled = InverseBoundedTransform(c.value, kLower, kUpper).value();
    EXPECT_NEAR(c.scaled, scaled, 1e-15);
    adouble penalty = 0.0;
    EXPECT_NEAR(c.value, BoundedTransform(scaled, penalty, kLower, kUpper).value(), 1e-14);
  }
  // Bounds closer than 1e-15 fix the estimate: its scaled value is 0.
  EXPECT_EQ(0.0, InverseBoundedTransform(3.0, 3.0, 3.0 + 1e-16).value());
  EXPECT_TRUE(FixedByBounds(3.0, 3.0 + 1e-16));
  EXPECT_FALSE(FixedByBounds(3.0, 3.0 + 1e-14));
}

TEST(BoundedTransform, DerivativeOfTheScaledValue) {
  // 1 / (dvalue/dx) with dvalue/dx = 0.5 (6 - 2) 1.57079633 cos(1.57079633 x): at the midpoint x = 0, and at the
  // value 5, x = 1/3 of the way to 1 (cos = sqrt(3) / 2). The factor in use is 3.2e-9 larger than 2 / 1.57079633.
  const double relative = 4e-9;
  const double midpoint = 1.0 / (2.0 * kHalfPi);
  EXPECT_NEAR(midpoint, BoundedTransformDerivative(4.0, kLower, kUpper), relative * midpoint);
  const double at_five = 1.0 / (2.0 * kHalfPi * std::sqrt(0.75));
  EXPECT_NEAR(at_five, BoundedTransformDerivative(5.0, kLower, kUpper), relative * at_five);
  // At a bound the slope of the transform vanishes; the floor keeps the factor finite: 1 - 1 becomes 1e-15 / 2.
  const double at_bound = 2.0 / kHalfPi / (4.0 * std::sqrt(0.5e-15));
  EXPECT_NEAR(at_bound, BoundedTransformDerivative(6.0, kLower, kUpper), relative * at_bound);
  // Equal bounds: 0/0, an estimate that does not move.
  EXPECT_EQ(0.0, BoundedTransformDerivative(3.0, 3.0, 3.0));
}

TEST(BoundedTransform, ReachedBoundFromWithinAThousandthOfIt) {
  EXPECT_EQ(0, ReachedBound(0.0));
  EXPECT_EQ(0, ReachedBound(0.9989));
  EXPECT_EQ(0, ReachedBound(-0.9989));
  EXPECT_EQ(1, ReachedBound(0.999));
  EXPECT_EQ(-1, ReachedBound(-0.999));
  EXPECT_EQ(1, ReachedBound(1.0));
  // Folded back past the bound, the value lies inside again, but the search stands beyond the bound.
  EXPECT_EQ(1, ReachedBound(1.5));
  EXPECT_EQ(-1, ReachedBound(-1.2));
}

// Records one tape at x_taped whose one dependent is the result or the penalty.
void Tape(short tag, double x_taped, bool penalty_is_output) {
  trace_on(tag);
  adouble x;
  x <<= x_taped;
  adouble penalty = 0.0;
  adouble result = BoundedTransform(x, penalty, kLower, kUpper);
  double output = 0.0;
  (penalty_is_output ? penalty : result) >>= output;
  trace_off();
}

TEST(BoundedTransform, TapedGradientOfTheValue) {
  const short tag = 91;
  Tape(tag, 0.5, false);
  double x = 0.5;
  double derivative = 0.0;
  ASSERT_GE(gradient(tag, 1, &x, &derivative), 0);
  EXPECT_NEAR(0.5 * (kUpper - kLower) * kHalfPi * std::cos(kHalfPi * 0.5), derivative, 1e-12);
}

TEST(BoundedTransform, PenaltyTapedAtOnePointIsRightEverywhere) {
  // Taped where no term applies; the recorded conditions must switch the terms on at the other points.
  const short tag = 92;
  Tape(tag, 0.5, true);
  struct Case {
    double x;
    double penalty;
    double derivative;  // 2 (x -+ 0.9999) + 200000 (x -+ 1) where each applies
  };
  const std::vector<Case> cases = {
      {0.5, 0.0, 0.0},
      {1.2, 0.04004001 + 4000.0, 0.4002 + 40000.0},
      {-1.2, 0.04004001 + 4000.0, -0.4002 - 40000.0},
      {0.99995, 2.5e-9, 1e-4},
      {-0.99995, 2.5e-9, -1e-4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("x = " + std::to_string(c.x));
    double x = c.x;
    double penalty = 0.0;
    double derivative = 0.0;
    ASSERT_GE(function(tag, 1, 1, &x, &penalty), 0);
    ASSERT_GE(gradient(tag, 1, &x, &derivative), 0);
    EXPECT_NEAR(c.penalty, penalty, 1e-9);
    EXPECT_NEAR(c.derivative, derivative, 1e-8);
  }
}

}  // namespace
}  // namespace math
}  // namespace utilities
}  // namespace korvel
