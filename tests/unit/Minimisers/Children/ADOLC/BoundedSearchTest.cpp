// One search of a fit on functions of its own: a search stopped to start afresh that goes on, how the account of
// its ending is worked out, and which estimates a bound holds.
#include "Minimisers/Children/ADOLC/BoundedSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Minimisers/Children/ADOLC/BoundedPoint.h"
#include "Minimisers/Children/ADOLC/FunctionCallBack.h"
#include "Minimisers/Children/ADOLC/SearchBounds.h"
#include "Minimisers/Children/ADOLC/Trace.h"
#include "ModelFixture.h"
#include "Utilities/Math/BoundedTransform.h"

namespace korvel {
namespace minimisers {
namespace adolc {
namespace {

adouble Rosenbrock(const Candidates& c) {
  return (1.0 - c[0]) * (1.0 - c[0]) + 100.0 * (c[1] - c[0] * c[0]) * (c[1] - c[0] * c[0]);
}

class BoundedSearchTest : public testing::ModelFixture {
 protected:
  BoundedSearchTest() {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
  }
  ~BoundedSearchTest() override {
    ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
  }

  // A search of Rosenbrock's function from its standard start, run until it ends or is stopped to start afresh
  // after fresh_start_after iterations.
  std::unique_ptr<BoundedSearch> RunSearch(FunctionCallBack& callback, int max_evaluations, int fresh_start_after,
                                           int max_iterations = 1000) {
    auto search = std::make_unique<BoundedSearch>(callback, trace_, lower_, upper_, max_iterations, max_evaluations,
                                                  1e-10, fresh_start_after);
    search->MapStartValues(start_);
    search->Run();
    return search;
  }

  const Candidates lower_ = {-5.0, -5.0};
  const Candidates upper_ = {5.0, 5.0};
  const Candidates start_ = {-1.2, 1.0};
  Trace trace_;
};

TEST_F(BoundedSearchTest, ASearchStoppedToStartAfreshGoesOnAsIfNeverStoppedWithinWhatTheFitHasLeft) {
  FunctionCallBack whole_callback(Rosenbrock);
  const std::unique_ptr<BoundedSearch> whole = RunSearch(whole_callback, 4000, 0);
  ASSERT_TRUE(whole->outcome().converged());

  // Stopped after 5 iterations and set going again at once, it takes the very steps of the search never stopped.
  FunctionCallBack stopped_callback(Rosenbrock);
  const std::unique_ptr<BoundedSearch> stopped = RunSearch(stopped_callback, 4000, 5);
  EXPECT_EQ(SearchOutcome::Reason::kCrawled, stopped->outcome().reason);
  EXPECT_EQ(5, stopped->iterations());
  stopped->GoOn(0, 0, false);
  stopped->Run();
  EXPECT_TRUE(stopped->outcome().converged());
  EXPECT_EQ(whole->evaluations(), stopped->evaluations());
  EXPECT_EQ(whole->iterations(), stopped->iterations());
  EXPECT_EQ(whole->candidates()[0].value(), stopped->candidates()[0].value());
  EXPECT_EQ(whole->candidates()[1].value(), stopped->candidates()[1].value());

  // Where it may be stopped again, it is, after as many iterations again, and says it went on; set going again, it
  // still takes the very steps of the search never stopped.
  FunctionCallBack again_callback(Rosenbrock);
  const std::unique_ptr<BoundedSearch> again = RunSearch(again_callback, 4000, 5);
  again->GoOn(0, 0, true);
  again->Run();
  EXPECT_EQ(SearchOutcome::Reason::kCrawled, again->outcome().reason);
  EXPECT_TRUE(again->outcome().went_on);
  EXPECT_EQ(10, again->iterations());
  again->GoOn(0, 0, false);
  again->Run();
  EXPECT_TRUE(again->outcome().converged());
  EXPECT_EQ(whole->evaluations(), again->evaluations());
  EXPECT_EQ(whole->candidates()[0].value(), again->candidates()[0].value());

  // The evaluations other searches took meanwhile count against its limit: of 40, with 3 left when it goes on, it
  // stops at that limit, at the 3rd value past its stop.
  FunctionCallBack limited_callback(Rosenbrock);
  const std::unique_ptr<BoundedSearch> limited = RunSearch(limited_callback, 40, 5);
  const int taken = limited->evaluations();
  limited->GoOn(40 - taken - 3, 0, false);
  limited->Run();
  EXPECT_EQ(SearchOutcome::Reason::kLimit, limited->outcome().reason);
  EXPECT_EQ(taken + 3, limited->evaluations());

  // So do the iterations: of 1000, with 3 left when it goes on, it stops at that limit; the iteration that finds
  // none left is counted, as at every iteration limit.
  FunctionCallBack iterations_callback(Rosenbrock);
  const std::unique_ptr<BoundedSearch> few = RunSearch(iterations_callback, 4000, 5);
  few->GoOn(0, 1000 - 5 - 3, false);
  few->Run();
  EXPECT_EQ(SearchOutcome::Reason::kLimit, few->outcome().reason);
  EXPECT_EQ(5 + 3 + 1, few->iterations());

  // It is stopped only where its limits leave the search after it a start and a trial, and two gradients: two
  // evaluations and two iterations.
  FunctionCallBack at_the_stop_callback(Rosenbrock);
  const int at_the_stop = RunSearch(at_the_stop_callback, 4000, 5)->evaluations();
  struct Room {
    int evaluations;
    int iterations;
    SearchOutcome::Reason reason;
  };
  const Room rooms[] = {{at_the_stop + 2, 1000, SearchOutcome::Reason::kCrawled},
                        {at_the_stop + 1, 1000, SearchOutcome::Reason::kLimit},
                        {4000, 5 + 2, SearchOutcome::Reason::kCrawled},
                        {4000, 5 + 1, SearchOutcome::Reason::kLimit}};
  for (const Room& room : rooms) {
    SCOPED_TRACE(std::to_string(room.evaluations) + " evaluations, " + std::to_string(room.iterations) + " iterations");
    FunctionCallBack room_callback(Rosenbrock);
    EXPECT_EQ(room.reason, RunSearch(room_callback, room.evaluations, 5, room.iterations)->outcome().reason);
  }
}

TEST(SearchOutcome, WhatTheBoundsHoldBackCountsInWhatIsLeftToGain) {
  struct Case {
    const char* name;
    double predicted;
    std::vector<double> held;
    SearchOutcome::Reason reason;
    double further;
  };
  const Case cases[] = {
      {"within the margin", 0.004, {0.003}, SearchOutcome::Reason::kNone, 0.007},
      {"held estimates add up past it", 0.005, {0.004, 0.004}, SearchOutcome::Reason::kMoreToGain, 0.013},
      {"nothing held", 0.02, {}, SearchOutcome::Reason::kMoreToGain, 0.02},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SearchOutcome outcome;
    for (std::size_t i = 0; i < c.held.size(); ++i)
      outcome.held_at_bound.push_back({static_cast<int>(i), 1, -1.0, c.held[i]});
    MinimumCheck::Verdict verdict;
    verdict.predicted_decrease = c.predicted;
    outcome.TakeVerdict(verdict);
    EXPECT_EQ(c.reason, outcome.reason);
    EXPECT_NEAR(c.further, outcome.further_decrease, 1e-15);
  }
  // A point that does not curve upwards is no fit whatever is left to gain.
  SearchOutcome flat;
  MinimumCheck::Verdict verdict;
  verdict.not_positive = {{0.0, {{0, 1.0}}, true}};
  flat.TakeVerdict(verdict);
  EXPECT_EQ(SearchOutcome::Reason::kNotCurvingUp, flat.reason);
}

TEST(SearchBounds, ABoundHoldsAnEstimateOnlyWhereTheObjectiveFallsByNoMoreThanTheMarginUpToIt) {
  // One estimate in [0, 2] at y = 0.9995 on the search's scale: its value is 1 + sin(1.57079633 y), 3.08e-7 from the
  // upper bound, and the map's slope there is 1.57079633 cos(1.57079633 y) = 0.0012337. A gradient on the search's
  // scale of -slope x 0.0012337 is the objective's slope times the map's (the bound penalty adds nothing inside
  // 0.9999), and the objective falls by slope x 3.08e-7 up to the bound.
  const Candidates lower = {0.0};
  const Candidates upper = {2.0};
  BoundedPoint point(lower, upper);
  const double y = 0.9995;
  point.MoveTo({y});
  point.Map();
  const double map = 1.57079633 * std::cos(1.57079633 * y);
  const double to_bound = 2.0 - point.value(0);
  struct Case {
    double decrease;
    bool held;
  };
  // Within the margin of 0.01, and five times past it.
  for (const Case& c : {Case{0.005, true}, Case{0.05, false}}) {
    const double slope = -c.decrease / to_bound;
    const std::vector<HeldAtBound> held = SearchBounds::Held(point, {slope * map});
    ASSERT_EQ(c.held ? 1u : 0u, held.size()) << c.decrease;
    EXPECT_EQ(c.held ? -1 : 0, SearchBounds::FirstNotHeld(point, held));
    if (c.held) {
      EXPECT_NEAR(c.decrease, held[0].decrease, 1e-9);
    }
  }

  // Past 0.9999 the gradient holds the bound penalty's slope too, 2 (y - 0.9999), which is no slope of the
  // objective: at y = 0.99995 the objective's own slope of -3 is what is left once the penalty's share is taken out.
  BoundedPoint beyond(lower, upper);
  const double far = 0.99995;
  beyond.MoveTo({far});
  beyond.Map();
  const double far_map = utilities::math::BoundedTransformSlopes(far, 0.0, 2.0).first;
  const double gradient = -3.0 * far_map + utilities::math::BoundPenaltySlope(far);
  EXPECT_NEAR(-3.0, SearchBounds::ObjectiveSlope(beyond, {gradient}, 0), 1e-9);
  EXPECT_NEAR(1e-4, utilities::math::BoundPenaltySlope(far), 1e-12);
}

}  // namespace
}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
