// The search's point within its bounds: a start kept exact is the start value as given at the start point, on a kept
// tape as off it, and the sine map's value everywhere else, with the map's slope at the start too.
#include "Minimisers/Children/ADOLC/BoundedPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Minimisers/Children/ADOLC/KeptTape.h"
#include "Utilities/Math/BoundedTransform.h"

namespace korvel {
namespace minimisers {
namespace adolc {
namespace {

TEST(BoundedPoint, AStartKeptExactIsTheGivenValueThereAndTheMapsElsewhere) {
  // A start of 1 within 0.5 and 10 comes back from the map of its inverse as 1.0000000000000004; the midpoint, 5.25,
  // is the map's value at 0 to the bit (0.5 + 0.5 x 9.5 x (sin 0 + 1)), so a start there is not rounded.
  const std::vector<adouble> lower = {0.5, 0.5};
  const std::vector<adouble> upper = {10.0, 10.0};
  BoundedPoint point(lower, upper);
  point.MapStartValues({1.0, 5.25});
  ASSERT_TRUE(point.StartRounded());
  point.Map();
  EXPECT_NE(1.0, point.value(0));
  EXPECT_EQ(5.25, point.value(1));
  BoundedPoint midpoint(lower, upper);
  midpoint.MapStartValues({5.25, 5.25});
  EXPECT_FALSE(midpoint.StartRounded());

  point.KeepStartExact();
  const std::vector<double> start = {point.scaled(0), point.scaled(1)};
  point.Map();
  EXPECT_EQ(1.0, point.value(0));
  EXPECT_EQ(5.25, point.value(1));

  // On one kept tape: the start point, a point beside it and the start again, none of them recording a new tape.
  KeptTape tape(6, 2, 1, KeptTape::Derivatives::kGradient, false,
                [&point](const std::vector<double>& x, std::vector<double>& values) {
                  point.MarkIndependents(x);
                  adouble first = point.values()[0];
                  first >>= values[0];
                });
  std::vector<double> values(1, 0.0);
  std::vector<double> gradient;
  tape.Evaluate(start, values);
  EXPECT_EQ(1.0, values[0]);
  ASSERT_GE(tape.Gradient(gradient), 0);
  const double slope = utilities::math::BoundedTransformSlopes(start[0], 0.5, 10.0).first;
  EXPECT_NEAR(slope, gradient[0], 1e-12 * std::fabs(slope));
  EXPECT_EQ(0.0, gradient[1]);

  const std::vector<double> beside = {start[0] + 1e-3, start[1]};
  EXPECT_FALSE(tape.Evaluate(beside, values));
  double penalty = 0.0;
  EXPECT_EQ(utilities::math::BoundedTransform(beside[0], penalty, 0.5, 10.0), values[0]);
  point.MoveTo(beside);
  point.Map();
  EXPECT_EQ(values[0], point.value(0));

  EXPECT_FALSE(tape.Evaluate(start, values));
  EXPECT_EQ(1.0, values[0]);
  tape.Release();
}

}  // namespace
}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
