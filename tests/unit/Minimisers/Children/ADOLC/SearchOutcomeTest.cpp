// What a search's outcome keeps of its verdict once kinks are found at its best point.
#include "Minimisers/Children/ADOLC/SearchOutcome.h"

#include <gtest/gtest.h>

namespace korvel {
namespace minimisers {
namespace adolc {
namespace {

TEST(SearchOutcome, AFlatDirectionInWhichAKinksEstimateHasAnyPartIsForgotten) {
  // Estimates 0 to 3, a kink along estimate 1: the flat direction along 0 and 1 (however small 1's part) goes, as
  // the curvature along it is that of one side of the kink; the flat one along 2 and 3 stays, and so does the one
  // that curves down through 1, which is no claim of flatness.
  using Direction = MinimumCheck::Direction;
  SearchOutcome outcome;
  outcome.kinks = {{1, -5.7e10, 2.3e8}};
  outcome.verdict.not_positive = {
      Direction{-0.5, {{1, 1.0}}, false, {0.0, 1.0, 0.0, 0.0}},
      Direction{0.0, {{0, 1.0}}, true, {1.0, 1e-9, 0.0, 0.0}},
      Direction{1e-12, {{2, 0.8}, {3, -0.6}}, true, {0.0, 0.0, 0.8, -0.6}},
  };
  outcome.ForgetFlatAlongKinks();
  ASSERT_EQ(2u, outcome.verdict.not_positive.size());
  EXPECT_FALSE(outcome.verdict.not_positive[0].flat);
  EXPECT_EQ(2u, outcome.verdict.not_positive[1].weights[0].first);
}

}  // namespace
}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
