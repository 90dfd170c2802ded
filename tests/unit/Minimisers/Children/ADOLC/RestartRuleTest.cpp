// What a fit does after each search, from outcomes made by hand.
#include "Minimisers/Children/ADOLC/RestartRule.h"

#include <gtest/gtest.h>

namespace korvel {
namespace minimisers {
namespace adolc {
namespace {

using Stop = FMM::Stop;
using Reason = SearchOutcome::Reason;
using Next = RestartRule::Next;
using End = RestartRule::End;

TEST(RestartRule, SearchesAgainUntilTheSearchesStopGainingAtTheTightestTolerance) {
  struct Case {
    const char* name;
    Reason reason;
    Stop stop;
    double start_score;
    double best_score;
    bool moved;
    // Whether the check took the curvature at the best point, for a search that began with its own guess.
    bool checked;
    double tolerance;
    int searches;
    int evaluations_left;
    int iterations_left;
    bool earlier_can_go_on;
    Next next;
    End end;
    double next_tolerance;
  };
  const Case cases[] = {
      {"a fit", Reason::kNone, Stop::kGradientTest, 900.0, 500.0, true, false, 0.02, 1, 100, 100, false, Next::kEnd,
       End::kConverged, 0.0},
      {"a limit ends the fit where it stands", Reason::kLimit, Stop::kEvaluations, 900.0, 500.0, true, false, 0.02, 1,
       0, 100, false, Next::kEnd, End::kLimit, 0.0},
      {"more to gain after the gradient test: tighter", Reason::kMoreToGain, Stop::kGradientTest, 900.0, 500.0, true,
       false, 0.02, 1, 100, 100, false, Next::kFresh, End::kNone, 0.0002},
      {"no minimum after the step test: the same tolerance", Reason::kNotCurvingUp, Stop::kStepTest, 900.0, 500.0, true,
       false, 0.02, 1, 100, 100, false, Next::kFresh, End::kNone, 0.02},
      {"a failed line search that gained: the same tolerance", Reason::kMoreToGain, Stop::kStepTooSmall, 900.0, 500.0,
       true, false, 0.02, 2, 100, 100, false, Next::kFresh, End::kNone, 0.02},
      {"stopped gaining after moving: tighter", Reason::kMoreToGain, Stop::kStepTest, 500.005, 500.0, true, false, 0.02,
       2, 100, 100, false, Next::kFresh, End::kNone, 0.0002},
      {"gained the margin only: tighter", Reason::kMoreToGain, Stop::kStepTest, 500.01, 500.0, true, false, 0.02, 2,
       100, 100, false, Next::kFresh, End::kNone, 0.0002},
      {"stopped at its start by the gradient test: tighter", Reason::kNotCurvingUp, Stop::kGradientTest, 500.0, 500.0,
       false, false, 0.02, 1, 100, 100, false, Next::kFresh, End::kNone, 0.0002},
      {"a failed line search that never moved would repeat", Reason::kNotCurvingUp, Stop::kStepTooSmall, 500.0, 500.0,
       false, false, 0.02, 2, 100, 100, false, Next::kEnd, End::kWouldRepeat, 0.0},
      {"a failed line search that never moved begins otherwise where the curvature was taken", Reason::kNotCurvingUp,
       Stop::kStepTooSmall, 500.0, 500.0, false, true, 0.02, 1, 100, 100, false, Next::kFresh, End::kNone, 0.0002},
      {"at a bound the next may start inside it", Reason::kAtBound, Stop::kStepTooSmall, 500.0, 500.0, false, false,
       0.02, 2, 100, 100, false, Next::kFresh, End::kNone, 0.0002},
      {"nothing gained at the tightest tolerance", Reason::kMoreToGain, Stop::kGradientTest, 500.0, 500.0, true, false,
       1e-12, 3, 100, 100, false, Next::kEnd, End::kTightest, 0.0},
      {"tighter, but never below the tightest", Reason::kMoreToGain, Stop::kGradientTest, 900.0, 500.0, true, false,
       5e-11, 3, 100, 100, false, Next::kFresh, End::kNone, 1e-12},
      {"the most searches made", Reason::kMoreToGain, Stop::kGradientTest, 900.0, 500.0, true, false, 0.02, 10, 100,
       100, false, Next::kEnd, End::kNoRoom, 0.0},
      {"one evaluation left", Reason::kMoreToGain, Stop::kGradientTest, 900.0, 500.0, true, false, 0.02, 1, 1, 100,
       false, Next::kEnd, End::kNoRoom, 0.0},
      {"one iteration left", Reason::kMoreToGain, Stop::kGradientTest, 900.0, 500.0, true, false, 0.02, 1, 100, 1,
       false, Next::kEnd, End::kNoRoom, 0.0},
      {"two of each are enough", Reason::kMoreToGain, Stop::kStepTest, 900.0, 500.0, true, false, 0.02, 1, 2, 2, false,
       Next::kFresh, End::kNone, 0.02},
      {"a crawl starts afresh with its tolerance, whatever it gained", Reason::kCrawled, Stop::kNone, 500.0, 500.0,
       true, false, 0.02, 1, 100, 100, false, Next::kFresh, End::kNone, 0.02},
      {"a fresh search that gained too little leaves the fit to the one before it", Reason::kNotCurvingUp,
       Stop::kStepTooSmall, 500.0, 499.995, true, false, 0.02, 2, 100, 100, true, Next::kGoOn, End::kNone, 0.0},
      {"a fresh search that gained takes over", Reason::kNotCurvingUp, Stop::kStepTest, 500.0, 480.0, true, false, 0.02,
       2, 100, 100, true, Next::kFresh, End::kNone, 0.02},
      {"a fresh search that converged ends the fit", Reason::kNone, Stop::kGradientTest, 500.0, 500.0, true, false,
       0.02, 2, 100, 100, true, Next::kEnd, End::kConverged, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SearchOutcome ended;
    ended.reason = c.reason;
    ended.stop = c.stop;
    ended.start_score = c.start_score;
    ended.best_score = c.best_score;
    ended.moved = c.moved;
    ended.tolerance = c.tolerance;
    ended.checked = c.checked;
    const RestartRule::Decision decision =
        RestartRule::After(ended, {c.searches, c.evaluations_left, c.iterations_left, c.earlier_can_go_on});
    EXPECT_EQ(c.next, decision.next);
    EXPECT_EQ(c.end, decision.end);
    if (c.next == Next::kFresh) {
      EXPECT_DOUBLE_EQ(c.next_tolerance, decision.tolerance);
    }
  }
}

TEST(RestartRule, ASearchIsStoppedToStartAfreshOnlyWhereTheFitHasRoomForItToGoOn) {
  // The fresh search and the stopped one's going on are two more searches of the fit's ten.
  EXPECT_TRUE(RestartRule::MayStopToStartAfresh(1));
  EXPECT_TRUE(RestartRule::MayStopToStartAfresh(8));
  EXPECT_FALSE(RestartRule::MayStopToStartAfresh(9));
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
