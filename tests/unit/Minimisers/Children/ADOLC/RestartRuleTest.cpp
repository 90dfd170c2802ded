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

TEST(RestartRule, AStalledSearchGoesOnWithinTrustRegionsUntilTheyGainNoMore) {
  struct Case {
    const char* name;
    Reason reason;
    Stop stop;
    double start_score;
    double best_score;
    // Whether it was a trust-region search.
    bool within_regions;
    double tolerance;
    int searches;
    int evaluations_left;
    int iterations_left;
    // A search stopped to start afresh waits, at this best score (0 for none).
    double waiting_best_score;
    Next next;
    End end;
    double next_tolerance;
  };
  const Case cases[] = {
      {"a fit", Reason::kNone, Stop::kGradientTest, 900.0, 500.0, false, 0.02, 1, 100, 100, 0.0, Next::kEnd,
       End::kConverged, 0.0},
      {"a trust-region search's fit", Reason::kNone, Stop::kSmallestRegion, 900.0, 500.0, true, 0.02, 2, 100, 100, 0.0,
       Next::kEnd, End::kConverged, 0.0},
      {"a limit ends the fit where it stands", Reason::kLimit, Stop::kEvaluations, 900.0, 500.0, false, 0.02, 1, 0, 100,
       0.0, Next::kEnd, End::kLimit, 0.0},
      {"a failed line search: the trust region, the same tolerance", Reason::kNotCurvingUp, Stop::kStepTooSmall, 500.0,
       500.0, false, 0.02, 1, 100, 100, 0.0, Next::kRegion, End::kNone, 0.02},
      {"more to gain after the gradient test, gaining: a fresh search, tighter", Reason::kMoreToGain,
       Stop::kGradientTest, 900.0, 500.0, false, 0.02, 1, 100, 100, 0.0, Next::kFresh, End::kNone, 0.0002},
      {"tighter, but never below the tightest", Reason::kMoreToGain, Stop::kGradientTest, 900.0, 500.0, false, 5e-11, 3,
       100, 100, 0.0, Next::kFresh, End::kNone, 1e-12},
      {"a search that stalled after the gradient test: the trust region, then tighter", Reason::kMoreToGain,
       Stop::kGradientTest, 500.0, 500.0, false, 0.02, 1, 100, 100, 0.0, Next::kRegion, End::kNone, 0.0002},
      {"a search that gained no more than the margin has stalled", Reason::kNotCurvingUp, Stop::kStepTest, 500.01,
       500.0, false, 0.02, 2, 100, 100, 0.0, Next::kRegion, End::kNone, 0.02},
      {"a trust region that gained: another with its tolerance", Reason::kNotCurvingUp, Stop::kSmallestRegion, 500.0,
       480.0, true, 0.0002, 2, 100, 100, 0.0, Next::kRegion, End::kNone, 0.0002},
      {"a trust region that gained the margin only: a fresh search", Reason::kNotCurvingUp, Stop::kSmallestRegion,
       500.01, 500.0, true, 0.02, 2, 100, 100, 0.0, Next::kFresh, End::kNone, 0.02},
      {"at a bound, gaining: a fresh search off it", Reason::kAtBound, Stop::kStepTooSmall, 900.0, 500.0, false, 0.02,
       1, 100, 100, 0.0, Next::kFresh, End::kNone, 0.02},
      {"at a bound, not gaining: a fresh search off it, tighter", Reason::kAtBound, Stop::kStepTooSmall, 500.0, 500.0,
       false, 0.02, 2, 100, 100, 0.0, Next::kFresh, End::kNone, 0.0002},
      {"at a bound at the tightest: the trust region", Reason::kAtBound, Stop::kStepTooSmall, 500.0, 500.0, false,
       1e-12, 2, 100, 100, 0.0, Next::kRegion, End::kNone, 1e-12},
      {"the most searches made", Reason::kMoreToGain, Stop::kGradientTest, 900.0, 500.0, false, 0.02, 20, 100, 100, 0.0,
       Next::kEnd, End::kMostSearches, 0.0},
      {"one search short of the most", Reason::kMoreToGain, Stop::kGradientTest, 900.0, 500.0, false, 0.02, 19, 100,
       100, 0.0, Next::kFresh, End::kNone, 0.0002},
      {"the most searches made with no room left: the limits tell", Reason::kMoreToGain, Stop::kGradientTest, 900.0,
       500.0, false, 0.02, 20, 1, 100, 0.0, Next::kEnd, End::kNoRoom, 0.0},
      {"one evaluation left", Reason::kMoreToGain, Stop::kGradientTest, 900.0, 500.0, false, 0.02, 1, 1, 100, 0.0,
       Next::kEnd, End::kNoRoom, 0.0},
      {"one iteration left", Reason::kMoreToGain, Stop::kGradientTest, 900.0, 500.0, false, 0.02, 1, 100, 1, 0.0,
       Next::kEnd, End::kNoRoom, 0.0},
      {"two of each are enough", Reason::kMoreToGain, Stop::kStepTest, 900.0, 500.0, false, 0.02, 1, 2, 2, 0.0,
       Next::kFresh, End::kNone, 0.02},
      {"a crawl starts afresh with its tolerance, whatever it gained", Reason::kCrawled, Stop::kNone, 500.0, 500.0,
       false, 0.02, 1, 100, 100, 0.0, Next::kFresh, End::kNone, 0.02},
      {"a fresh search that gained too little leaves the fit to the one stopped before it", Reason::kNotCurvingUp,
       Stop::kStepTooSmall, 500.0, 499.995, false, 0.02, 2, 100, 100, 500.0, Next::kGoOn, End::kNone, 0.0},
      // Its start was moved in from a bound, 0.5 below where the stopped search stood: what the move gained counts.
      {"a fresh search that started lower and gained too little itself takes over", Reason::kNotCurvingUp,
       Stop::kStepTooSmall, 499.5, 499.495, false, 0.02, 2, 100, 100, 500.0, Next::kRegion, End::kNone, 0.02},
      {"a fresh search that gained takes over", Reason::kNotCurvingUp, Stop::kStepTest, 500.0, 480.0, false, 0.02, 2,
       100, 100, 500.0, Next::kFresh, End::kNone, 0.02},
      {"a fresh search that converged ends the fit", Reason::kNone, Stop::kGradientTest, 500.0, 500.0, false, 0.02, 2,
       100, 100, 500.0, Next::kEnd, End::kConverged, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SearchOutcome ended;
    ended.reason = c.reason;
    ended.stop = c.stop;
    ended.start_score = c.start_score;
    ended.best_score = c.best_score;
    ended.within_regions = c.within_regions;
    ended.tolerance = c.tolerance;
    RestartRule::Fit fit{c.searches, c.evaluations_left, c.iterations_left, c.waiting_best_score > 0.0};
    fit.earlier_best_objective = c.waiting_best_score;
    const RestartRule::Decision decision = RestartRule::After(ended, fit);
    EXPECT_EQ(c.next, decision.next);
    EXPECT_EQ(c.end, decision.end);
    if (c.next == Next::kFresh || c.next == Next::kRegion) {
      EXPECT_DOUBLE_EQ(c.next_tolerance, decision.tolerance);
    }
  }
  // A search that crawls still after it went on, where a fresh search had failed, is followed by the trust region,
  // whatever it gained, with its tolerance.
  SearchOutcome went_on;
  went_on.reason = Reason::kCrawled;
  went_on.start_score = 500.0;
  went_on.best_score = 480.0;
  went_on.tolerance = 0.02;
  went_on.went_on = true;
  const RestartRule::Decision after_going_on = RestartRule::After(went_on, RestartRule::Fit{3, 100, 100, false});
  EXPECT_EQ(Next::kRegion, after_going_on.next);
  EXPECT_DOUBLE_EQ(0.02, after_going_on.tolerance);
}

TEST(RestartRule, AFitEndsWhereATrustRegionSearchAndAFreshSearchAfterEachOtherGainNoMoreThanTheMargin) {
  // A trust-region search from 500 that gained no more than the margin, and a quasi-Newton search after it.
  SearchOutcome region;
  region.within_regions = true;
  region.reason = Reason::kNotCurvingUp;
  region.stop = Stop::kSmallestRegion;
  region.start_score = 500.0;
  region.best_score = 499.995;
  region.tolerance = 0.02;
  SearchOutcome fresh = region;
  fresh.within_regions = false;
  fresh.stop = Stop::kStepTooSmall;
  fresh.start_score = 499.995;
  fresh.best_score = 499.99;
  RestartRule::Fit fit{3, 100, 100, false};

  fit.before = &region;
  EXPECT_EQ(End::kSearchesStopGaining, RestartRule::After(fresh, fit).end);
  // One that gained is followed by a fresh one.
  SearchOutcome gained = fresh;
  gained.best_score = 499.0;
  EXPECT_EQ(Next::kFresh, RestartRule::After(gained, fit).next);
  // After a trust region that gained, a fresh search that gained nothing goes on within trust regions.
  SearchOutcome region_gained = region;
  region_gained.best_score = 450.0;
  fit.before = &region_gained;
  EXPECT_EQ(Next::kRegion, RestartRule::After(fresh, fit).next);
  // The same the other way round: a trust region that gained nothing after a fresh search that gained nothing, or
  // after one that gained.
  fit.before = &fresh;
  EXPECT_EQ(End::kSearchesStopGaining, RestartRule::After(region, fit).end);
  fit.before = &gained;
  EXPECT_EQ(Next::kFresh, RestartRule::After(region, fit).next);
  // Two quasi-Newton searches that gained nothing (a crawl stopped, a fresh search that failed) are no such pair.
  SearchOutcome crawled = fresh;
  crawled.reason = Reason::kCrawled;
  fit.before = &crawled;
  EXPECT_EQ(Next::kRegion, RestartRule::After(fresh, fit).next);
}

TEST(RestartRule, AFreshSearchThatFailsAfterOneThatGainedIsFollowedByOneWithWhatThatOneHadLearned) {
  // A quasi-Newton search from 900 to 500, and a fresh search from there that gained no more than the margin.
  SearchOutcome gained;
  gained.reason = Reason::kAtBound;
  gained.stop = Stop::kGradientTest;
  gained.start_score = 900.0;
  gained.best_score = 500.0;
  gained.tolerance = 0.02;
  SearchOutcome fresh = gained;
  fresh.reason = Reason::kNotCurvingUp;
  fresh.stop = Stop::kStepTooSmall;
  fresh.start_score = 500.0;
  fresh.best_score = 499.995;
  RestartRule::Fit fit{2, 100, 100, false};
  fit.before = &gained;
  fit.learned_kept = true;
  const RestartRule::Decision decision = RestartRule::After(fresh, fit);
  EXPECT_EQ(Next::kLearned, decision.next);
  EXPECT_DOUBLE_EQ(0.02, decision.tolerance);
  // Not where the search before gained no more than the margin itself, nor where its learning was not kept, nor
  // after the search that began with it: the fresh search has stalled, and the trust region follows.
  SearchOutcome stalled = gained;
  stalled.best_score = 899.995;
  fit.before = &stalled;
  EXPECT_EQ(Next::kRegion, RestartRule::After(fresh, fit).next);
  fit.before = &gained;
  fit.learned_kept = false;
  EXPECT_EQ(Next::kRegion, RestartRule::After(fresh, fit).next);
  fit.learned_kept = true;
  SearchOutcome learned = fresh;
  learned.learned = true;
  EXPECT_EQ(Next::kRegion, RestartRule::After(learned, fit).next);
  // A fresh search that gained goes on afresh; a trust-region search is no fresh search.
  SearchOutcome fresh_gained = fresh;
  fresh_gained.best_score = 490.0;
  EXPECT_EQ(Next::kFresh, RestartRule::After(fresh_gained, fit).next);
  SearchOutcome region = fresh;
  region.within_regions = true;
  EXPECT_EQ(Next::kFresh, RestartRule::After(region, fit).next);
}

TEST(RestartRule, ASearchIsStoppedToStartAfreshOnlyWhereTheFitHasRoomForItToGoOn) {
  // The fresh search and the stopped one's going on are two more searches of the fit's twenty.
  EXPECT_TRUE(RestartRule::MayStopToStartAfresh(1));
  EXPECT_TRUE(RestartRule::MayStopToStartAfresh(18));
  EXPECT_FALSE(RestartRule::MayStopToStartAfresh(19));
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
