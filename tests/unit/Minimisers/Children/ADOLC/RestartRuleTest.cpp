// When a fit searches again, from endings made by hand.
#include "Minimisers/Children/ADOLC/RestartRule.h"

#include <gtest/gtest.h>

namespace korvel {
namespace minimisers {
namespace adolc {
namespace {

using Stop = FMM::Stop;

TEST(RestartRule, SearchesAgainWhileThereIsMoreThanTheMarginToGainAndRoomToGainIt) {
  struct Case {
    const char* name;
    Stop stop;
    bool minimum;
    double further_decrease;
    double start_score;
    double best_score;
    bool moved;
    int restarts;
    int evaluations_left;
    bool restart;
    double tolerance;
  };
  // Every search here ended with the tolerance 0.02, so a tighter one is 0.0002.
  const Case cases[] = {
      {"settled at a minimum", Stop::kGradientTest, true, 0.01, 900.0, 500.0, true, 0, 100, false, 0.0},
      {"a minimum with more to gain", Stop::kGradientTest, true, 0.3, 900.0, 500.0, true, 0, 100, true, 0.0002},
      {"refused by the check", Stop::kGradientTest, false, 0.0, 900.0, 500.0, true, 0, 100, true, 0.0002},
      {"the step test keeps the tolerance", Stop::kStepTest, false, 0.0, 900.0, 500.0, true, 0, 100, true, 0.02},
      {"a failed line search keeps it too", Stop::kStepTooSmall, false, 3.0, 900.0, 500.0, true, 0, 100, true, 0.02},
      {"the evaluation limit ends the fit", Stop::kEvaluations, false, 3.0, 900.0, 500.0, true, 0, 100, false, 0.0},
      {"the iteration limit ends the fit", Stop::kIterations, false, 3.0, 900.0, 500.0, true, 0, 100, false, 0.0},
      {"a first search that gained nothing and failed", Stop::kStepTooSmall, false, 3.0, 500.0, 500.0, false, 0, 100,
       false, 0.0},
      {"a first search stopped at its start by the gradient test", Stop::kGradientTest, false, 3.0, 500.0, 500.0, false,
       0, 100, true, 0.0002},
      {"a later search gained the margin only", Stop::kStepTest, false, 3.0, 500.01, 500.0, true, 1, 100, false, 0.0},
      {"a later search gained more", Stop::kStepTest, false, 3.0, 500.02, 500.0, true, 1, 100, true, 0.02},
      {"a later search stopped at its start", Stop::kGradientTest, false, 3.0, 500.0, 500.0, false, 2, 100, true,
       0.0002},
      {"a later search that moved and gained nothing", Stop::kGradientTest, false, 3.0, 500.0, 500.0, true, 2, 100,
       false, 0.0},
      {"four restarts made", Stop::kGradientTest, false, 3.0, 900.0, 500.0, true, 4, 100, false, 0.0},
      {"one evaluation left", Stop::kGradientTest, false, 3.0, 900.0, 500.0, true, 0, 1, false, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartRule::Ended ended;
    ended.stop = c.stop;
    ended.minimum = c.minimum;
    ended.further_decrease = c.further_decrease;
    ended.start_score = c.start_score;
    ended.best_score = c.best_score;
    ended.tolerance = 0.02;
    ended.moved = c.moved;
    const RestartRule::Decision decision = RestartRule::After(ended, c.restarts, c.evaluations_left, 100);
    EXPECT_EQ(c.restart, decision.restart);
    if (c.restart) {
      EXPECT_DOUBLE_EQ(c.tolerance, decision.tolerance);
    }
  }
  // Two iterations left are the least a search that steps and is judged needs.
  RestartRule::Ended refused;
  refused.stop = Stop::kStepTest;
  refused.start_score = 900.0;
  refused.best_score = 500.0;
  refused.tolerance = 0.02;
  EXPECT_FALSE(RestartRule::After(refused, 0, 100, 1).restart);
  EXPECT_TRUE(RestartRule::After(refused, 0, 100, 2).restart);
}

TEST(RestartRule, ASearchThatCrawledStartsAfreshWithItsToleranceWhateverItGained) {
  RestartRule::Ended crawled;
  crawled.crawled = true;
  crawled.start_score = 500.0;
  crawled.best_score = 500.0;
  crawled.tolerance = 0.02;
  crawled.moved = true;
  const RestartRule::Decision decision = RestartRule::After(crawled, 1, 100, 100);
  EXPECT_TRUE(decision.restart);
  EXPECT_DOUBLE_EQ(0.02, decision.tolerance);
  EXPECT_FALSE(RestartRule::After(crawled, RestartRule::kMostRestarts, 100, 100).restart);
  // 250 iterations at least, five per estimate where there are more than 50.
  EXPECT_EQ(250, RestartRule::IterationsBeforeAFreshStart(14));
  EXPECT_EQ(250, RestartRule::IterationsBeforeAFreshStart(50));
  EXPECT_EQ(255, RestartRule::IterationsBeforeAFreshStart(51));
  EXPECT_EQ(1020, RestartRule::IterationsBeforeAFreshStart(204));
}

}  // namespace
}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
