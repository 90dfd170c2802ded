// The quasi-Newton search on its own, driven as the engine drives it: a function value for every trial point and a
// gradient at every accepted one.
#include "Minimisers/Children/ADOLC/FMM.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace korvel {
namespace minimisers {
namespace adolc {
namespace {

using Point = std::vector<double>;
using Function = std::function<double(const Point&)>;
using Gradient = std::function<Point(const Point&)>;

// How one search ended.
struct Outcome {
  int status = 0;
  std::string messages;
  Point x;
  int iterations = 0;
  int evaluations = 0;
  int function_calls = 0;
};

// Runs the search from start until it ends, with the search's messages on standard error captured.
Outcome Drive(FMM& search, Point x, const Function& f, const Gradient& g) {
  Outcome outcome;
  ::testing::internal::CaptureStderr();
  double value = f(x);
  Point gradient = g(x);
  ++outcome.function_calls;
  // Far more calls than any of these searches needs: a search that never ends fails the test instead of hanging.
  for (int call = 0; call < 100000 && search.status() >= 0; ++call) {
    search.Iterate(x.data(), value, gradient.data());
    if (search.status() == FMM::kFunctionWanted) {
      value = f(x);
      ++outcome.function_calls;
    } else if (search.status() == FMM::kGradientWanted) {
      gradient = g(x);
    }
  }
  outcome.messages = ::testing::internal::GetCapturedStderr();
  outcome.status = search.status();
  outcome.x = x;
  outcome.iterations = search.iterations();
  outcome.evaluations = search.evaluations();
  return outcome;
}

// 3 (x0 - 1)^2 + 0.5 (x1 + 2)^2 + (x0 - 1)(x1 + 2) + 7, smallest at (1, -2).
double Quadratic(const Point& x) {
  const double a = x[0] - 1.0;
  const double b = x[1] + 2.0;
  return 3.0 * a * a + 0.5 * b * b + a * b + 7.0;
}
Point QuadraticGradient(const Point& x) {
  const double a = x[0] - 1.0;
  const double b = x[1] + 2.0;
  return {6.0 * a + b, b + a};
}

double Rosenbrock(const Point& x) {
  const double a = 1.0 - x[0];
  const double b = x[1] - x[0] * x[0];
  return a * a + 100.0 * b * b;
}
Point RosenbrockGradient(const Point& x) {
  const double b = x[1] - x[0] * x[0];
  return {-2.0 * (1.0 - x[0]) - 400.0 * x[0] * b, 200.0 * b};
}

TEST(FMM, ReachesTheMinimumOfAQuadratic) {
  FMM search(2, 4000, 1000, 1e-10);
  Outcome outcome = Drive(search, {0.0, 0.0}, Quadratic, QuadraticGradient);
  EXPECT_EQ(FMM::kConverged, outcome.status);
  // Convergence by the gradient is silent.
  EXPECT_EQ("", outcome.messages);
  EXPECT_NEAR(1.0, outcome.x[0], 1e-8);
  EXPECT_NEAR(-2.0, outcome.x[1], 1e-8);
}

TEST(FMM, ReachesTheMinimumOfRosenbrockFromTheStandardStart) {
  FMM search(2, 4000, 1000, 1e-12);
  Outcome outcome = Drive(search, {-1.2, 1.0}, Rosenbrock, RosenbrockGradient);
  EXPECT_EQ(FMM::kConverged, outcome.status) << outcome.messages;
  EXPECT_NEAR(1.0, outcome.x[0], 1e-5);
  EXPECT_NEAR(1.0, outcome.x[1], 1e-5);
  // The function is below its start value 24.2 by the whole of it.
  EXPECT_LT(Rosenbrock(outcome.x), 1e-9);
}

TEST(FMM, NoParametersConvergeAtTheFirstCall) {
  FMM search(0, 4000, 1000, 0.02);
  Point none;
  ::testing::internal::CaptureStderr();
  search.Iterate(none.data(), 5.0, none.data());
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
  EXPECT_EQ(FMM::kConverged, search.status());
  EXPECT_EQ(1, search.iterations());
  EXPECT_EQ(1, search.evaluations());
}

// After a BFGS update the factor L holds L L^T = H + y y^T / y^T s - H s s^T H / s^T H s, with H the first
// approximation max(|f|, 1) I, s the accepted step and y the change of gradient along it.
TEST(FMM, UpdatesTheFactorByTheBfgsFormula) {
  FMM search(2, 4000, 1000, 1e-30);
  Point x0 = {0.0, 0.0};
  Point x = x0;
  const Point g0 = QuadraticGradient(x0);
  const double f0 = Quadratic(x0);
  search.Iterate(x.data(), f0, g0.data());
  // Back-track until the line search accepts, then deliver the gradient there: the update happens then.
  while (search.status() == FMM::kFunctionWanted) search.Iterate(x.data(), Quadratic(x), nullptr);
  ASSERT_EQ(FMM::kGradientWanted, search.status());
  const Point x1 = x;
  const Point g1 = QuadraticGradient(x1);
  search.Iterate(x.data(), Quadratic(x1), g1.data());
  ASSERT_EQ(FMM::kFunctionWanted, search.status());

  const double h = std::fabs(f0);  // f0 = 3 + 2 - 2 + 7 = 10 > 1
  const double s[2] = {x1[0] - x0[0], x1[1] - x0[1]};
  const double y[2] = {g1[0] - g0[0], g1[1] - g0[1]};
  const double ys = y[0] * s[0] + y[1] * s[1];
  const double shs = h * (s[0] * s[0] + s[1] * s[1]);
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      const double expected = (i == j ? h : 0.0) + y[i] * y[j] / ys - (h * s[i]) * (h * s[j]) / shs;
      double product = 0.0;
      for (int k = 0; k <= std::min(i, j); ++k)
        product += static_cast<double>(search.factor_row(i)[k]) * static_cast<double>(search.factor_row(j)[k]);
      EXPECT_NEAR(expected, product, 1e-12 * h) << "entry " << i << ", " << j;
    }
  }
}

// 2 at the start, then a NaN in place of every trial value: the line search backtracks by a factor of ten each time.
Function NaNAfterTheStart() {
  auto calls = std::make_shared<int>(0);
  return [calls](const Point&) { return (*calls)++ == 0 ? 2.0 : std::numeric_limits<double>::quiet_NaN(); };
}

// 0.5 - 2000 x - 0.001 x^2: every Newton step (over 2000) is cut to exactly 1000 and accepted at once, and the
// curvature along it is negative, so the factor never changes.
double Falling(const Point& x) { return 0.5 - 2000.0 * x[0] - 0.001 * x[0] * x[0]; }
Point FallingGradient(const Point& x) { return {-2000.0 - 0.002 * x[0]}; }

TEST(FMM, EveryEndingHasItsStatusAndMessage) {
  struct Case {
    const char* name;
    int parameters;
    int max_evaluations;
    int max_iterations;
    double tolerance;
    Point start;
    Function f;
    Gradient g;
    int status;
    // Which limit ended it, for the engine's warning.
    FMM::Limit limit;
    std::string messages;
  };
  const Case cases[] = {
      // Limits: the iteration count is raised before the test, so a limit of 0 stops at once with a count of 1.
      {"no iterations allowed",
       2,
       4000,
       0,
       1e-10,
       {0.0, 0.0},
       Quadratic,
       QuadraticGradient,
       FMM::kLimitReached,
       FMM::Limit::kIterations,
       "FMM: Too many quasi newton iterations  (1)\n"},
      // The first evaluation counts, and only line-search values raise the count: the first trial, accepted, is the
      // second, and the search ends there in place of asking for a third.
      {"two evaluations allowed",
       2,
       2,
       1000,
       1e-10,
       {0.0, 0.0},
       Quadratic,
       QuadraticGradient,
       FMM::kLimitReached,
       FMM::Limit::kEvaluations,
       "FMM: Too many function evaluations (2)\n"},
      // Rosenbrock's first Newton trial from (-1.2, 1) is far too long and refused: the limit falls inside the line
      // search, which asks for no trial beyond it.
      {"the limit within a line search",
       2,
       3,
       1000,
       1e-10,
       {-1.2, 1.0},
       Rosenbrock,
       RosenbrockGradient,
       FMM::kLimitReached,
       FMM::Limit::kEvaluations,
       "FMM: Too many function evaluations (3)\n"},
      // A gradient of 1e-250 at f = 2 makes the step -5e-251 and the smallest fraction 1.8e-261: NaN trials
      // backtrack 200 times (to 1e-199) without reaching it. A negative tolerance never converges.
      {"line search exhausted",
       1,
       4000,
       1000,
       -1.0,
       {0.0},
       NaNAfterTheStart(),
       [](const Point&) { return Point{1e-250}; },
       FMM::kFailed,
       FMM::Limit::kNone,
       "FMM: Too many loops in linear search (201)\n"},
      // Gradient 1 at f = 2: the step is -0.5 and the smallest fraction 3.6669e-11 x 0.5 = 1.83e-11, which the
      // NaN trials pass going from 1e-10 to 1e-11.
      {"step too small",
       1,
       4000,
       1000,
       -1.0,
       {0.0},
       NaNAfterTheStart(),
       [](const Point&) { return Point{1.0}; },
       FMM::kFailed,
       FMM::Limit::kNone,
       "FMM Linear step size too small (1e-11)\n"},
      // The fifth maximal step in a row ends the search.
      {"five maximal steps",
       1,
       4000,
       1000,
       0.02,
       {0.0},
       Falling,
       FallingGradient,
       FMM::kFailed,
       FMM::Limit::kNone,
       "FMM: Max newton steps (5)\n"},
      // f = 2 + 1e-12 x: the step of -5e-13 is accepted (f does not change in double precision) and is below the
      // step tolerance at the next gradient.
      {"small step",
       1,
       4000,
       1000,
       -1.0,
       {0.0},
       [](const Point& x) { return 2.0 + 1e-12 * x[0]; },
       [](const Point&) { return Point{1e-12}; },
       FMM::kConverged,
       FMM::Limit::kNone,
       "FMM: Small step size convergence\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FMM search(c.parameters, c.max_evaluations, c.max_iterations, c.tolerance);
    Outcome outcome = Drive(search, c.start, c.f, c.g);
    EXPECT_EQ(c.status, outcome.status);
    EXPECT_EQ(c.limit, search.limit());
    EXPECT_EQ(c.messages, outcome.messages);
    // No function value beyond the limit is asked for.
    EXPECT_LE(outcome.function_calls, c.max_evaluations);
  }
}

TEST(FMM, TrialValuesThatAreNotFiniteAreBackedAwayFrom) {
  // 1 + 0.01 (x - 100)^2 up to 50, and a value that is not finite beyond: the minimum lies beyond the wall, so the
  // search runs into it, and minus infinity there must not pass for a decrease.
  const double kinds[] = {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
  for (double beyond : kinds) {
    SCOPED_TRACE("beyond the wall: " + std::to_string(beyond));
    auto walls_hit = std::make_shared<int>(0);
    Function f = [beyond, walls_hit](const Point& x) {
      if (x[0] < 50.0) return 1.0 + 0.01 * (x[0] - 100.0) * (x[0] - 100.0);
      ++*walls_hit;
      return beyond;
    };
    FMM search(1, 4000, 1000, 1e-10);
    Outcome outcome = Drive(search, {0.0}, f, [](const Point& x) { return Point{0.02 * (x[0] - 100.0)}; });
    EXPECT_GT(*walls_hit, 0);
    EXPECT_LT(search.accepted_point()[0], 50.0);
    EXPECT_GT(search.accepted_point()[0], 49.0);
    EXPECT_LT(outcome.status, 0);
  }
}

TEST(FMM, EndingsLeaveTheRightPointInX) {
  {
    SCOPED_TRACE("the evaluation limit writes the last accepted point back");
    // From f = 10 and gradient (-4, 1) the first trial, (0.4, -0.1), is accepted (f = 8.745), the limit's
    // second function value.
    FMM search(2, 2, 1000, 1e-10);
    Outcome outcome = Drive(search, {0.0, 0.0}, Quadratic, QuadraticGradient);
    ASSERT_EQ(FMM::kLimitReached, outcome.status);
    EXPECT_EQ(search.accepted_point(), outcome.x);
    EXPECT_NEAR(0.4, outcome.x[0], 1e-15);
    EXPECT_NEAR(-0.1, outcome.x[1], 1e-15);
  }
  {
    SCOPED_TRACE("a step too small keeps the rejected trial, 1e-11 along the step of -0.5");
    FMM search(1, 4000, 1000, -1.0);
    Outcome outcome = Drive(search, {0.0}, NaNAfterTheStart(), [](const Point&) { return Point{1.0}; });
    ASSERT_EQ(FMM::kFailed, outcome.status);
    EXPECT_NEAR(-5e-12, outcome.x[0], 1e-20);
    EXPECT_EQ(Point({0.0}), search.accepted_point());
    // The start and the trials at 1, 0.1, ..., 1e-11.
    EXPECT_EQ(13, outcome.function_calls);
  }
  {
    SCOPED_TRACE("maximal steps are exactly 1000 long");
    FMM search(1, 4000, 1000, 0.02);
    Outcome outcome = Drive(search, {0.0}, Falling, FallingGradient);
    EXPECT_EQ(Point({5000.0}), outcome.x);
    EXPECT_EQ(6, outcome.iterations);
  }
}

}  // namespace
}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
