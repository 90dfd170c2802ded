// The engine on functions of its own: the bounded search, the final run, the Hessian in estimate units, and what
// it does when the differentiation library fails.
#include "Minimisers/Children/ADOLC/Engine.h"

#include <adolc/adolc_fatalerror.h>
#include <adolc/taping.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Minimisers/Children/ADOLC/Callback.h"
#include "Minimisers/Children/ADOLC/FunctionCallBack.h"
#include "ModelFixture.h"

namespace korvel {
namespace minimisers {
namespace adolc {
namespace {

class EngineTest : public testing::ModelFixture {
 protected:
  struct Run {
    adouble result;
    std::string trace;
  };
  // One optimise with the trace and the search's messages captured.
  static Run Optimise(Engine& engine, CallBack& callback, const Candidates& start, const Candidates& lower,
                      const Candidates& upper, int evaluations, double tolerance,
                      std::vector<std::vector<double>>* hessian, int iterations = 1000) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    adouble result = engine.optimise(callback, start, lower, upper, iterations, evaluations, tolerance, hessian, true);
    ::testing::internal::GetCapturedStderr();
    return {result, ::testing::internal::GetCapturedStdout()};
  }
};

// 5 (c - 3)^2 + 1: its second derivative is 10 in estimate units.
adouble Parabola(const Candidates& c) { return 5.0 * (c[0] - 3.0) * (c[0] - 3.0) + 1.0; }

TEST_F(EngineTest, FindsTheMinimumWithinTheBoundsAndTheHessianInEstimateUnits) {
  FunctionCallBack callback(Parabola);
  Engine engine;
  std::vector<std::vector<double>> hessian(1, std::vector<double>(1, 0.0));
  Run run = Optimise(engine, callback, {1.0}, {0.0}, {10.0}, 4000, 1e-10, &hessian);
  EXPECT_NEAR(3.0, engine.final_candidates()[0].value(), 1e-6);
  EXPECT_NEAR(1.0, run.result.value(), 1e-10);
  EXPECT_EQ(1, engine.result_code());
  EXPECT_EQ("VUZ CONVERGENCE", engine.ending());
  EXPECT_NE(std::string::npos, run.trace.find("VUZ CONVERGENCE\n"));
  // The curvature at the converged point, where the check took it, in estimate units.
  EXPECT_NEAR(10.0, hessian[0][0], 1e-9);
  EXPECT_TRUE(engine.hessian_from_curvature());
  // The last tape held the model and the mapping, in memory.
  EXPECT_GT(engine.last_tape().operations, 0u);
  EXPECT_FALSE(engine.last_tape().written_to_file);
}

TEST_F(EngineTest, FixedEstimatesStayAtTheirBoundAndHaveNoHessian) {
  // Two candidates, the second with equal bounds.
  FunctionCallBack callback([](const Candidates& c) { return Parabola(c) + c[1] * c[1]; });
  Engine engine;
  std::vector<std::vector<double>> hessian(2, std::vector<double>(2, 7.0));
  Optimise(engine, callback, {1.0, 2.0}, {0.0, 2.0}, {10.0, 2.0}, 4000, 1e-10, &hessian);
  for (const std::vector<double>& call : callback.calls) EXPECT_EQ(2.0, call[1]);
  EXPECT_EQ(0.0, hessian[1][1]);
  EXPECT_EQ(0.0, hessian[0][1]);
  EXPECT_EQ(0.0, hessian[1][0]);
}

TEST_F(EngineTest, NoParametersConvergeAndStillRunTheModelOnce) {
  FunctionCallBack callback([](const Candidates&) { return adouble(4.0); });
  Engine engine;
  std::vector<std::vector<double>> hessian;
  Run run = Optimise(engine, callback, {}, {}, {}, 4000, 0.02, &hessian);
  // The taped evaluation, then the final run.
  EXPECT_EQ(2u, callback.calls.size());
  EXPECT_EQ(4.0, run.result.value());
  EXPECT_NE(std::string::npos, run.trace.find("VUZ CONVERGENCE\nfinal: \n"));
  EXPECT_TRUE(hessian.empty());
}

TEST_F(EngineTest, TheFinalRunIsAtTheLastAcceptedPoint) {
  // Rosenbrock in the candidates: the first Newton trial is far too long and rejected, and the evaluation limit
  // falls on a trial of the line search that is refused.
  FunctionCallBack callback([](const Candidates& c) {
    return (1.0 - c[0]) * (1.0 - c[0]) + 100.0 * (c[1] - c[0] * c[0]) * (c[1] - c[0] * c[0]);
  });
  callback.each_run_read = true;
  Engine engine;
  Run run = Optimise(engine, callback, {-1.2, 1.0}, {-5.0, -5.0}, {5.0, 5.0}, 5, 1e-10, nullptr);
  // The five function values the limit allows, each a model run here, and the final run: none past the limit.
  ASSERT_EQ(6u, callback.calls.size());
  EXPECT_EQ(0, engine.result_code());
  EXPECT_EQ("Max Evaluations", engine.ending());
  const std::vector<double>& final_point = callback.calls.back();
  const std::vector<double>& last_trial = callback.calls[callback.calls.size() - 2];
  EXPECT_NE(last_trial, final_point);
  // The final run repeats an evaluation the search accepted, no worse than the start.
  bool repeated = false;
  for (std::size_t i = 0; i + 2 < callback.calls.size(); ++i) repeated = repeated || callback.calls[i] == final_point;
  EXPECT_TRUE(repeated);
  EXPECT_LE(callback.results.back(), callback.results.front());
  EXPECT_EQ(final_point[0], engine.final_candidates()[0].value());
}

TEST_F(EngineTest, ASearchWhoseLineSearchFailsIsReportedAtItsBestPointWithWhy) {
  // |c - 3| + 1 has a kink at its minimum, where no curvature shows one: the quasi-Newton search ends there, fed a
  // gradient of +-1; a fresh search with the curvature there fails at its first line search, and so does one that
  // begins with what the first had learned; the trust-region search that goes on finds no lower point within its
  // smallest region: none gains. The fit begins again there as
  // a fit started there begins, and that round of two searches gains nothing either. The final run is at the lowest
  // point the searches accepted, and the warnings name the kink and say why the fit searched no further.
  FunctionCallBack callback([](const Candidates& c) { return fabs(c[0] - 3.0) + 1.0; });
  Engine engine;
  Run run = Optimise(engine, callback, {1.0}, {0.0}, {10.0}, 4000, 1e-10, nullptr);
  EXPECT_EQ(-1, engine.result_code());
  EXPECT_EQ("Convergence Unclear", engine.ending());
  EXPECT_EQ(6, engine.searches());
  double lowest = callback.results.front();
  for (double result : callback.results) lowest = std::min(lowest, result);
  EXPECT_EQ(lowest, callback.results.back());
  EXPECT_NEAR(3.0, engine.final_candidates()[0].value(), 1e-3);
  EXPECT_NE(std::string::npos, run.trace.find("\nSearch 3 of the fit, at most 20, starts from the best point of the "
                                              "last at objective 1 ("))
      << run.trace;
  EXPECT_NE(std::string::npos, run.trace.find("), with the curvature the quasi-Newton search before it had learned and "
                                              "tolerance 1e-10\n"))
      << run.trace;
  EXPECT_NE(std::string::npos, run.trace.find("\nSearch 4 of the fit, at most 20, goes on from the best point of the "
                                              "last at objective 1 ("))
      << run.trace;
  // The slopes either side, on the search's scale: c = 5 (sin(pi y / 2) + 1) has the slope 5 (pi / 2) cos(pi y / 2)
  // = 7.19829 at c = 3, where sin(pi y / 2) = -0.4 (the point lies within rounding of 3, where the slope differs from
  // that in its sixth digit).
  const std::size_t kink =
      run.trace.find("Warning: The objective's slope differs either side of the best point along candidate 1 (-7.198");
  EXPECT_NE(std::string::npos, kink) << run.trace;
  EXPECT_LT(kink, run.trace.find(" above it, on the search's scale): the point lies on a kink"));
  const std::size_t warning = run.trace.find(
      "The fit went on from where its quasi-Newton searches stalled with trust-region searches and fresh searches, "
      "until one of each after the other gained no more than 0.01, and begun again from its best point as a fit "
      "started there begins, it gained no more than that. Start the search elsewhere");
  EXPECT_NE(std::string::npos, warning) << run.trace;
  EXPECT_LT(kink, warning);
  const std::size_t again = run.trace.find(
      "\nThe fit begins again as round 2 from its best point at objective 1, as a fit started there begins\n");
  EXPECT_NE(std::string::npos, again) << run.trace;
  const std::size_t ends =
      run.trace.find("\nRound 2 of the fit gained no more than 0.01: the fit ends where it began, at objective 1\n");
  EXPECT_LT(again, ends);
  EXPECT_LT(ends, kink);
  EXPECT_LT(warning, run.trace.find("\nConvergence Unclear\n"));
}

TEST_F(EngineTest, TwoEstimatesThatEnterOnlyAsTheirProductAreFlatAlongTheirCurve) {
  // 50 (log(c1 c2) - log 2)^2 is constant along c1 c2 = 2. Off that curve the straight line along it curves by the
  // slope times its bend, beyond rounding; where the Newton steps lead the slope is gone and so is that curvature.
  // The same with a third estimate whose own curvature, 0.01, moves the objective by only 0.005 to its farther
  // bound: a minimum, at which a warning names that estimate.
  struct Case {
    bool product;
    const char* ending;
    const char* text;
  };
  for (const Case& c : {Case{true, "Convergence Unclear", "it is flat along candidate "},
                        Case{false, "VUZ CONVERGENCE",
                             "where estimate candidate 3 moves the objective by at most 0.01 across its bounds: the "
                             "curvature there predicts that moving it alone from its value 1 to its upper bound 2 "
                             "changes the objective by 0.005"}}) {
    FunctionCallBack callback([&c](const Candidates& x) {
      const adouble product = c.product ? x[0] * x[1] : x[0] * 2.0;
      const adouble off = log(product) - std::log(2.0);
      return 50.0 * off * off + 50.0 * (x[1] - 2.0) * (x[1] - 2.0) * (c.product ? 0.0 : 1.0) +
             0.005 * (x[2] - 1.0) * (x[2] - 1.0) + 1.0;
    });
    Engine engine;
    Run run = Optimise(engine, callback, {1.3, 0.9, 1.0}, {0.1, 0.1, 0.5}, {10.0, 10.0, 2.0}, 4000, 0.02, nullptr);
    EXPECT_EQ(c.ending, engine.ending()) << run.trace;
    EXPECT_NE(std::string::npos, run.trace.find(c.text)) << run.trace;
  }
}

TEST_F(EngineTest, ASearchThatALimitStopsSaysWhichLimitAndThatItIsNoFit) {
  // Rosenbrock from its standard start needs far more than 6 evaluations or 2 iterations.
  struct Case {
    int iterations;
    int evaluations;
    std::string limit;
  };
  const Case cases[] = {{1000, 6, "its limit of 6 function evaluations"}, {2, 4000, "its limit of 2 iterations"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    FunctionCallBack callback([](const Candidates& x) {
      return (1.0 - x[0]) * (1.0 - x[0]) + 100.0 * (x[1] - x[0] * x[0]) * (x[1] - x[0] * x[0]);
    });
    Engine engine;
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    engine.optimise(callback, {-1.2, 1.0}, {-5.0, -5.0}, {5.0, 5.0}, c.iterations, c.evaluations, 1e-10, nullptr, true);
    ::testing::internal::GetCapturedStderr();
    const std::string trace = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(0, engine.result_code());
    const std::size_t warning = trace.find("Warning: The search stopped at " + c.limit + ", before it converged");
    EXPECT_NE(std::string::npos, warning) << trace;
    EXPECT_LT(warning, trace.find("\nMax Evaluations\n")) << trace;
  }
}

TEST_F(EngineTest, ASearchAtABoundConvergesOnlyWhereTheObjectiveFallsBeyondIt) {
  // The parabola's minimum at 3 lies beyond the upper bound 2: the search runs into the bound, where the objective's
  // slope is 10 (2 - 3) = -10 and it still falls beyond the bound, by 10 times the distance left, far within the
  // margin. Started at the upper bound 10 with the minimum inside, the sine map's slope nearly vanishes there, the
  // gradient test passes at once, and the objective rises towards the bound: nothing shows a minimum, and with one
  // iteration there is no room to search again.
  struct Case {
    double start;
    double upper;
    int iterations;
    int result;
    std::string warning;
    std::string ending;
  };
  const Case cases[] = {
      {1.0, 2.0, 1000, 1,
       "Warning: The search ended as converged with estimate candidate 1 at its upper bound, which holds it: its "
       "value is 1.9999999",
       "\nVUZ CONVERGENCE\nfinal: 2(a), \n"},
      {10.0, 10.0, 1, -1,
       "Warning: The search ended with estimate candidate 1 at or beyond its upper bound: its value is",
       "\nConvergence Unclear\nfinal: 10(a), \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.upper);
    FunctionCallBack callback(Parabola);
    Engine engine;
    Run run = Optimise(engine, callback, {c.start}, {0.0}, {c.upper}, 4000, 0.02, nullptr, c.iterations);
    EXPECT_NEAR(c.upper, engine.final_candidates()[0].value(), 1e-4);
    EXPECT_EQ(c.result, engine.result_code());
    const std::size_t warning = run.trace.find(c.warning);
    const std::size_t ending = run.trace.find(c.ending);
    EXPECT_NE(std::string::npos, warning) << run.trace;
    EXPECT_NE(std::string::npos, ending) << run.trace;
    EXPECT_LT(warning, ending);
  }
  FunctionCallBack callback(Parabola);
  Engine engine;
  Run run = Optimise(engine, callback, {1.0}, {0.0}, {2.0}, 4000, 0.02, nullptr);
  EXPECT_NE(std::string::npos, run.trace.find("with the slope -10 there; up to the bound it falls by only "))
      << run.trace;

  // Given the iterations, the searches that follow the start at the bound see the slope that the sine map leaves
  // there (cos(1.57079633) is -3.3e-9, not 0) and reach the minimum: within 4.5e-5, where what is left to gain,
  // 5 (c - 3)^2, is the 1e-8 at which the trust-region search stops.
  FunctionCallBack freed(Parabola);
  Engine again;
  Optimise(again, freed, {10.0}, {0.0}, {10.0}, 4000, 0.02, nullptr);
  EXPECT_EQ(1, again.result_code());
  EXPECT_NEAR(3.0, again.final_candidates()[0].value(), 4.5e-5);
}

TEST_F(EngineTest, ASearchThatStallsAtABoundStartsTheNextInsideItWhereTheObjectiveIsLower) {
  // The parabola's minimum at 3 inside [0, 10], started at the upper bound 10 (y = 1): the gradient test passes at
  // once, as the sine map hides the slope there. The next search starts where the map keeps a tenth of its slope,
  // y = 1 - asin(0.1) / 1.57079633 = 0.936231, c = 5 + 5 sin(1.57079633 y) = 9.97494, where the objective,
  // 5 x 6.97494^2 + 1 = 244.2, is below the 246 at the bound.
  const std::string inside =
      "; where the objective falls away from a bound it starts candidate 1 at 0.936231 on the search's scale, off its "
      "upper bound\nStart Values (scaled): 0.936231";
  FunctionCallBack callback(Parabola);
  Engine engine;
  Run run = Optimise(engine, callback, {10.0}, {0.0}, {10.0}, 4000, 0.02, nullptr);
  EXPECT_NE(std::string::npos, run.trace.find(inside)) << run.trace;
  EXPECT_EQ(1, engine.result_code());
  EXPECT_NEAR(3.0, engine.final_candidates()[0].value(), 4.5e-5);
  // The run that showed it lower, between the first search's last and the second's first.
  bool ran_inside = false;
  for (std::size_t i = 0; i < callback.calls.size(); ++i) {
    if (std::fabs(callback.calls[i][0] - 9.97494) < 1e-5) ran_inside = true;
  }
  EXPECT_TRUE(ran_inside);

  // Where a report reads every model run, no run is made outside the search, and the next search starts at the
  // bound.
  FunctionCallBack read(Parabola);
  read.each_run_read = true;
  Engine engine_read;
  Run run_read = Optimise(engine_read, read, {10.0}, {0.0}, {10.0}, 4000, 0.02, nullptr);
  EXPECT_EQ(std::string::npos, run_read.trace.find("falls away from a bound")) << run_read.trace;

  // With the minimum at 3 beyond the upper bound 2, the objective rises away from the bound: 5 x 1.005^2 + 1 at the
  // edge of the zone, c = 1.99499, against 6 at the bound. The next search starts at the bound.
  FunctionCallBack beyond(Parabola);
  Engine engine_beyond;
  Run run_beyond = Optimise(engine_beyond, beyond, {2.0}, {0.0}, {2.0}, 4000, 0.02, nullptr);
  EXPECT_NE(std::string::npos, run_beyond.trace.find("\nSearch 2 of the fit")) << run_beyond.trace;
  EXPECT_EQ(std::string::npos, run_beyond.trace.find("falls away from a bound")) << run_beyond.trace;
  EXPECT_NEAR(2.0, engine_beyond.final_candidates()[0].value(), 1e-4);
}

// A function that says which of its parts are not finite, as the model's objective function does.
class DescribedCallBack : public FunctionCallBack {
 public:
  DescribedCallBack(std::function<adouble(const Candidates&)> function, std::string parts)
      : FunctionCallBack(std::move(function)), parts_(std::move(parts)) {}
  std::string NonFiniteComponents() const override { return parts_; }

 private:
  std::string parts_;
};

TEST_F(EngineTest, AStartThatIsNotFiniteIsAnErrorNamingTheComponents) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    double value;
    std::string parts;
    std::string message;
  };
  const std::string start = " where the search starts, and a search cannot begin from a value that is not finite. ";
  const std::vector<Case> cases = {
      {"named components", inf, "At line 3 in file f.txt: obs->index is inf",
       "The objective function is inf" + start +
           "These of its components are not finite:\nAt line 3 in file f.txt: obs->index is inf"},
      {"not a number", std::nan(""), "At line 3 in file f.txt: penalty->smooth is nan",
       "The objective function is nan" + start +
           "These of its components are not finite:\nAt line 3 in file f.txt: penalty->smooth is nan"},
      {"finite components whose sum is not", -inf, "",
       "The objective function is -inf" + start + "Each of its components is finite: their sum is too large to hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double value = c.value;
    DescribedCallBack callback([value](const Candidates&) { return adouble(value); }, c.parts);
    Engine engine;
    ::testing::internal::CaptureStdout();
    const std::string message =
        FatalMessage([&] { engine.optimise(callback, {1.0}, {0.0}, {2.0}, 1000, 4000, 0.02, nullptr, true); });
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(c.message, message);
    // One evaluation: the search never took a step.
    EXPECT_EQ(1u, callback.calls.size());
    EXPECT_FALSE(isTaping());
  }
}

TEST_F(EngineTest, TrialPointsThatAreNotFiniteAreBackedAwayFrom) {
  // The parabola, with a value that is not finite from 4 on: the first trials from 1 land there, and the search
  // still finds the minimum at 3. The comparison is recorded, so the tape of a finite point cannot serve one
  // beyond 4.
  for (double beyond : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()}) {
    SCOPED_TRACE(std::to_string(beyond));
    FunctionCallBack callback([beyond](const Candidates& c) {
      adouble result = Parabola(c);
      if (c[0] >= 4.0) result = beyond;
      return result;
    });
    Engine engine;
    Run run = Optimise(engine, callback, {1.0}, {0.0}, {10.0}, 4000, 1e-10, nullptr);
    bool beyond_tried = false;
    for (const std::vector<double>& call : callback.calls) beyond_tried = beyond_tried || call[0] >= 4.0;
    EXPECT_TRUE(beyond_tried);
    EXPECT_NEAR(3.0, engine.final_candidates()[0].value(), 1e-6);
    EXPECT_NE(std::string::npos, run.trace.find("VUZ CONVERGENCE\n"));
  }
}

TEST_F(EngineTest, AGradientThatIsNotFiniteIsAnError) {
  // asin at 1, the midpoint of the bounds 0 and 2, has an infinite slope: asin(1) + 1 = 2.5708 there.
  FunctionCallBack callback([](const Candidates& c) { return asin(c[0]) + 1.0; });
  Engine engine;
  ::testing::internal::CaptureStdout();
  const std::string message =
      FatalMessage([&] { engine.optimise(callback, {1.0}, {0.0}, {2.0}, 1000, 4000, 0.02, nullptr, true); });
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(
      "The gradient of the objective function is not finite where the search stands (objective 2.5708), so the "
      "search can go no further. The estimates whose gradient is not finite:\ncandidate 1 is inf",
      message);
}

TEST_F(EngineTest, AnEstimateFoldedPastABoundIsSearchedAgainFromWhereTheFoldPutIt) {
  // 1e9 (c - 0.05)^2 from c = 0.7 in [0, 1]: the first steps take the search's value past -1, where the sine map
  // folds back, and c = 0.5 (sin(1.5708 y) + 1) returns to about 0.05 at y = -1.287; the bound penalty holds the
  // search there. The next search starts inside the bounds at the same value, y = asin(2 c - 1) / 1.5708, about
  // asin(-0.9) / 1.5708 = -0.713, and finds the minimum.
  FunctionCallBack callback([](const Candidates& c) { return 1e9 * (c[0] - 0.05) * (c[0] - 0.05); });
  Engine engine;
  Run run = Optimise(engine, callback, {0.7}, {0.0}, {1.0}, 4000, 0.02, nullptr);
  EXPECT_EQ(1, engine.result_code());
  EXPECT_NEAR(0.05, engine.final_candidates()[0].value(), 1e-6);
  const std::size_t restart =
      run.trace.find("\nSearch 2 of the fit, at most 20, starts from the best point of the last at objective ");
  ASSERT_NE(std::string::npos, restart) << run.trace;
  // The gradient test stopped the first search, so the second has a tighter tolerance.
  EXPECT_NE(std::string::npos, run.trace.find("(estimate candidate 1 went past its lower bound on the search's scale), "
                                              "with a fresh curvature and tolerance 0.0002\nStart Values (scaled): "
                                              "-0.71",
                                              restart))
      << run.trace;
  EXPECT_EQ(std::string::npos, run.trace.find("Warning")) << run.trace;
}

TEST_F(EngineTest, AConvergenceTheCurvatureDoesNotConfirmIsSearchedOnWithinTrustRegions) {
  // 1e8 + 100 (c - 3)^2 from c = 1: the gradient test divides by the objective, and passes at the start while
  // 400 / 1e8 = 4e-6 is within the tolerance, where the curvature 200 predicts a further fall of 100 x 2^2 = 400,
  // all of it along c. A trust-region search on that curvature goes on from there, and its Newton steps reach the
  // minimum. With one iteration the fit has no room for another search, and the check's warning stands, with the
  // remedies that can change the result.
  FunctionCallBack callback([](const Candidates& c) { return 1e8 + 100.0 * (c[0] - 3.0) * (c[0] - 3.0); });
  Engine engine;
  Run run = Optimise(engine, callback, {1.0}, {0.0}, {10.0}, 4000, 0.02, nullptr);
  EXPECT_EQ(1, engine.result_code());
  EXPECT_EQ(2, engine.searches());
  EXPECT_NEAR(3.0, engine.final_candidates()[0].value(), 1e-3);
  EXPECT_NE(std::string::npos,
            run.trace.find("Search 2 of the fit, at most 20, goes on from the best point of the last "
                           "at objective 1e+08 (the curvature there predicts a further decrease of "
                           "400) with a trust-region search on the curvature there\n"))
      << run.trace;

  FunctionCallBack alone([](const Candidates& c) { return 1e8 + 100.0 * (c[0] - 3.0) * (c[0] - 3.0); });
  Engine once;
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  once.optimise(alone, {1.0}, {0.0}, {10.0}, 1, 4000, 0.02, nullptr, true);
  ::testing::internal::GetCapturedStderr();
  const std::string trace = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(-1, once.result_code());
  const std::size_t warning = trace.find(
      "Warning: The search ended as converged at a point that is not yet a minimum: the curvature there predicts "
      "that the objective falls by a further 400 inside the bounds (a fit leaves at most 0.01), most of it along "
      "candidate 1 (400). Start the search elsewhere, allow it more iterations or give it a tighter tolerance\n");
  EXPECT_NE(std::string::npos, warning) << trace;
  EXPECT_LT(warning, trace.find("\nConvergence Unclear\n"));
}

TEST_F(EngineTest, AMinimumInsideItsBoundsCloseToOneConverges) {
  // 5 (c - 1.99)^2 + 1 in [0, 2]: the minimum lies at 0.91 on the search's scale, where the sine map's slope is a
  // seventh of its largest. The default tolerance stops within about 0.01 of it, a predicted fall of about 5e-4.
  FunctionCallBack callback([](const Candidates& c) { return 5.0 * (c[0] - 1.99) * (c[0] - 1.99) + 1.0; });
  Engine engine;
  Run run = Optimise(engine, callback, {0.5}, {0.0}, {2.0}, 4000, 0.02, nullptr);
  EXPECT_EQ(1, engine.result_code());
  EXPECT_NEAR(1.99, engine.final_candidates()[0].value(), 0.01);
  EXPECT_NE(std::string::npos, run.trace.find("VUZ CONVERGENCE\n")) << run.trace;
  EXPECT_EQ(std::string::npos, run.trace.find("Warning")) << run.trace;
}

TEST_F(EngineTest, ASearchThatConvergesAtItsStartTakesTheHessianFromTheCurvature) {
  // Started at the parabola's minimum the search converges before any update of its approximation, which is still
  // its starting guess: the Hessian is then the curvature, 10.
  FunctionCallBack callback(Parabola);
  Engine engine;
  std::vector<std::vector<double>> hessian(1, std::vector<double>(1, 0.0));
  Run run = Optimise(engine, callback, {3.0}, {0.0}, {10.0}, 4000, 0.02, &hessian);
  EXPECT_EQ(1, engine.result_code());
  EXPECT_NEAR(10.0, hessian[0][0], 1e-9);
  EXPECT_TRUE(engine.hessian_from_curvature());
  EXPECT_EQ(0, engine.updates());
  EXPECT_EQ(1, engine.moving_estimates());
  // The estimation's trace says nothing of it: only a covariance matrix built from the Hessian does.
  EXPECT_EQ(std::string::npos, run.trace.find("Hessian")) << run.trace;

  // A search that updated its approximation hands the curvature all the same: an approximation need not hold it.
  Engine longer;
  Optimise(longer, callback, {1.0}, {0.0}, {10.0}, 4000, 1e-10, &hessian);
  EXPECT_GE(longer.updates(), 1);
  EXPECT_TRUE(longer.hessian_from_curvature());
  EXPECT_NEAR(10.0, hessian[0][0], 1e-9);
}

TEST_F(EngineTest, ARunThatReadsTheHessianTakesTheCurvatureWhereNoCheckDid) {
  // Stopped by its evaluations before it converged, the search's best point was never checked: only a run that
  // wants the curvature has it taken there, 10 at any point of the parabola; the others keep the approximation.
  FunctionCallBack callback(Parabola);
  for (const bool wanted : {true, false}) {
    Engine engine;
    engine.set_curvature_wanted(wanted);
    std::vector<std::vector<double>> hessian(1, std::vector<double>(1, 0.0));
    Optimise(engine, callback, {1.0}, {0.0}, {10.0}, 3, 1e-10, &hessian);
    EXPECT_EQ(0, engine.result_code()) << wanted;
    EXPECT_EQ(wanted, engine.hessian_from_curvature());
    if (wanted) {
      EXPECT_NEAR(10.0, hessian[0][0], 1e-9);
    }
  }
}

// Rosenbrock's function in the candidates, from its standard start: a search of a few dozen iterations.
adouble Rosenbrock(const Candidates& c) {
  return (1.0 - c[0]) * (1.0 - c[0]) + 100.0 * (c[1] - c[0] * c[0]) * (c[1] - c[0] * c[0]);
}

// The lines of the trace that begin with prefix, without it.
std::vector<std::string> LinesAfter(const std::string& trace, const std::string& prefix) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while ((at = trace.find("\n" + prefix, at)) != std::string::npos) {
    const std::size_t begin = at + 1 + prefix.size();
    lines.push_back(trace.substr(begin, trace.find('\n', begin) - begin));
    at = begin;
  }
  return lines;
}

// The numbers of a trace line's list, whatever follows each ("(a), " or ", ").
std::vector<double> Numbers(const std::string& line) {
  std::vector<double> numbers;
  const char* text = line.c_str();
  char* end = nullptr;
  for (double value = std::strtod(text, &end); end != text; value = std::strtod(text, &end)) {
    numbers.push_back(value);
    text = end;
    while (*text == '(' || *text == 'a' || *text == ')' || *text == ',' || *text == ' ') ++text;
  }
  return numbers;
}

TEST_F(EngineTest, ASearchStoppedToStartAfreshHandsTheNextItsBestPointAndTheLimitsCountTheWholeFit) {
  // Stopped every 3 iterations, Rosenbrock's searches restart from their best points, each the point of the last
  // gradient taken, never the trial point the stopped search had asked for next.
  FunctionCallBack callback(Rosenbrock);
  Engine engine;
  engine.set_iterations_before_a_fresh_start(3);
  Run run = Optimise(engine, callback, {-1.2, 1.0}, {-5.0, -5.0}, {5.0, 5.0}, 4000, 1e-10, nullptr);
  const std::size_t restart = run.trace.find(
      "\nSearch 2 of the fit, at most 20, starts from the best point of the last "
      "at objective ");
  ASSERT_NE(std::string::npos, restart) << run.trace;
  EXPECT_NE(std::string::npos, run.trace.find("(it took 3 iterations without converging)", restart)) << run.trace;
  const std::string first_search = run.trace.substr(0, restart);
  const std::vector<double> best = Numbers(LinesAfter(first_search, "adolc_x: ").back());
  const std::vector<double> trial = Numbers(LinesAfter(first_search, "after: ").back());
  const std::vector<double> next_start = Numbers(LinesAfter(run.trace.substr(restart), "Start Values (scaled): ")[0]);
  ASSERT_EQ(2u, best.size());
  ASSERT_EQ(2u, next_start.size());
  EXPECT_NE(trial, best);
  EXPECT_NEAR(best[0], next_start[0], 1e-5);
  EXPECT_NEAR(best[1], next_start[1], 1e-5);
  // The last searches of the fit run to their end, as nothing can follow them: the fit converges at the minimum.
  EXPECT_EQ(1, engine.result_code()) << run.trace;
  EXPECT_NEAR(1.0, engine.final_candidates()[0].value(), 1e-4);

  // However many searches there are, the fit stops within its limits: its function values never pass the limit
  // (the search's count starts at 1 for the start), its iterations those allowed.
  struct Case {
    int iterations;
    int evaluations;
    std::string limit;
  };
  const Case cases[] = {{1000, 20, "its limit of 20 function evaluations"}, {10, 4000, "its limit of 10 iterations"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    FunctionCallBack limited(Rosenbrock);
    limited.each_run_read = true;
    Engine fit;
    fit.set_iterations_before_a_fresh_start(3);
    Run stopped =
        Optimise(fit, limited, {-1.2, 1.0}, {-5.0, -5.0}, {5.0, 5.0}, c.evaluations, 1e-10, nullptr, c.iterations);
    EXPECT_GE(fit.searches(), 2) << stopped.trace;
    EXPECT_EQ(0, fit.result_code()) << stopped.trace;
    EXPECT_LE(fit.evaluations(), c.evaluations);
    EXPECT_LE(fit.iterations(), c.iterations + 1);
    // Every function value is a model run here, and the final run is one more.
    EXPECT_LE(limited.calls.size(), static_cast<std::size_t>(c.evaluations + 1));
    EXPECT_NE(std::string::npos, stopped.trace.find("Warning: The search stopped at " + c.limit)) << stopped.trace;
  }
}

TEST_F(EngineTest, TheRunThatProbesOffABoundCountsInTheFitsEvaluations) {
  // The parabola from its upper bound, as above: one function value, the run that probes the objective off the
  // bound, then a search from there. Under every limit the search's function values (a line of the trace each) and
  // the runs outside any tape but the final one stay within it.
  for (int limit = 2; limit <= 12; ++limit) {
    SCOPED_TRACE("evaluations " + std::to_string(limit));
    int untaped = 0;
    FunctionCallBack callback([&untaped](const Candidates& c) {
      if (!isTaping()) ++untaped;
      return Parabola(c);
    });
    Engine engine;
    Run run = Optimise(engine, callback, {10.0}, {0.0}, {10.0}, limit, 0.02, nullptr);
    const int values = static_cast<int>(LinesAfter(run.trace, "Finished objective function call").size()) + untaped - 1;
    EXPECT_LE(values, limit) << run.trace;
    EXPECT_LE(engine.evaluations(), limit);
    if (limit == 12) {
      EXPECT_NE(std::string::npos, run.trace.find("falls away from a bound")) << run.trace;
    }
  }
}

TEST_F(EngineTest, OnlyAPointWhoseFlattestDirectionIsFarFlatterThanTheOthersTakesANewtonStepCountedInItsLimit) {
  // Two bowls that converge: (c1 - c2)^2 and (c1 + c2 - 2)^2, the second weighted by 1e-4 of the first or alike. On the
  // scale where each estimate's own curvature is 1 the first's curvatures are some 1e-4 apart, and its check takes a
  // Newton step, where the bowl curves as it did, and stops; the second's are alike and it takes none. Each function
  // value the searches ask for is one line of the trace, and the Newton step one more.
  struct Case {
    double weight;
    int newton_steps;
  };
  for (const Case& c : {Case{1e-4, 1}, Case{1.0, 0}}) {
    SCOPED_TRACE("weight " + std::to_string(c.weight));
    FunctionCallBack callback([&c](const Candidates& x) {
      const adouble across = x[0] - x[1];
      const adouble along = x[0] + x[1] - 2.0;
      return 50.0 * across * across + 50.0 * c.weight * along * along + 1.0;
    });
    Engine engine;
    Run run = Optimise(engine, callback, {1.5, 0.2}, {-5.0, -5.0}, {5.0, 5.0}, 4000, 1e-8, nullptr);
    ASSERT_EQ("VUZ CONVERGENCE", engine.ending()) << run.trace;
    const int traced = static_cast<int>(LinesAfter(run.trace, "Finished objective function call").size());
    EXPECT_EQ(traced + c.newton_steps, engine.evaluations()) << run.trace;
  }
}

TEST_F(EngineTest, AnEstimateWhoseEveryStepDownhillIsRefusedIsHeldWhileTheOthersFit) {
  // (c1 - 3)^2 + (c2 - 2)^2, not finite (a state refused) beyond c1 = 1, from c1 at 1: every direction that lowers it
  // raises c1, so a search refuses every trial point however short its step. The fit holds c1 at 1 and fits c2 alone,
  // to 2; where the refusal lies farther off (beyond 4), no estimate is blocked and the fit reaches (3, 2).
  for (const double limit : {1.0, 4.0}) {
    SCOPED_TRACE("refused beyond " + std::to_string(limit));
    FunctionCallBack callback([limit](const Candidates& c) {
      adouble objective = (c[0] - 3.0) * (c[0] - 3.0) + (c[1] - 2.0) * (c[1] - 2.0);
      adouble refused;
      condassign(refused, c[0] - (limit + 1e-9), adouble(std::numeric_limits<double>::infinity()), objective);
      return refused;
    });
    Engine engine;
    Run run = Optimise(engine, callback, {1.0, 0.5}, {0.0, 0.0}, {5.0, 5.0}, 4000, 1e-8, nullptr);
    const bool held =
        run.trace.find("The model refuses every step that lowers the objective along candidate 1 at 1,") !=
        std::string::npos;
    EXPECT_EQ(limit == 1.0, held) << run.trace;
    EXPECT_NEAR(limit == 1.0 ? 1.0 : 3.0, engine.final_candidates()[0].value(), 1e-6);
    EXPECT_NEAR(2.0, engine.final_candidates()[1].value(), 1e-6);
    EXPECT_EQ("VUZ CONVERGENCE", engine.ending());
    EXPECT_LE(engine.evaluations(), 4000);
  }
}

TEST_F(EngineTest, ARoundThatMakesItsTwentySearchesWhileGainingIsFollowedByAnother) {
  // Rosenbrock's function with a kink at its minimum (1, 1), its searches stopped every 2 iterations: the fresh
  // searches each gain, and the first round's twentieth search, a trust-region search, still finds the kink's
  // point lower. The fit begins again from there, and ends where that round, gaining nothing, began.
  FunctionCallBack callback(
      [](const Candidates& c) { return Rosenbrock(c) + 0.5 * (fabs(c[0] - 1.0) + fabs(c[1] - 1.0)); });
  Engine engine;
  engine.set_iterations_before_a_fresh_start(2);
  Run run = Optimise(engine, callback, {-1.2, 1.0}, {-5.0, -5.0}, {5.0, 5.0}, 40000, 1e-10, nullptr, 10000);
  const std::size_t twentieth = run.trace.find("\nSearch 20 of the fit, at most 20, ");
  ASSERT_NE(std::string::npos, twentieth) << run.trace;
  EXPECT_EQ(std::string::npos, run.trace.find("\nSearch 21 of the fit")) << run.trace;
  EXPECT_LT(twentieth, run.trace.find("\nThe fit begins again as round 2 from its best point")) << run.trace;
  EXPECT_EQ(std::string::npos, run.trace.find("the most searches it makes")) << run.trace;
  EXPECT_NE(std::string::npos, run.trace.find("\nRound 2 of the fit gained no more than 0.01")) << run.trace;
  EXPECT_NEAR(1.0, engine.final_candidates()[0].value(), 1e-4);
}

TEST_F(EngineTest, AFitBeginsAgainOnlyWithRoomForASearchInItsLimits) {
  // |c - 3| + 1, as above: its first round of four searches stops gaining at the kink. With the function values and
  // the iterations of that round and two more, the fit begins again; with one more, it ends with that round.
  const auto kink = [](const Candidates& c) { return fabs(c[0] - 3.0) + 1.0; };
  const std::string again = "\nThe fit begins again as round 2";
  FunctionCallBack unlimited_callback(kink);
  Engine unlimited;
  Run whole = Optimise(unlimited, unlimited_callback, {1.0}, {0.0}, {10.0}, 4000, 1e-10, nullptr);
  const std::string first_round = whole.trace.substr(0, whole.trace.find(again));
  ASSERT_LT(first_round.size(), whole.trace.size()) << whole.trace;
  const int values = static_cast<int>(LinesAfter(first_round, "Finished objective function call").size());
  const int iterations = static_cast<int>(LinesAfter(first_round, "About to eval gradient").size());
  struct Case {
    int evaluations;
    int iterations;
    bool begins_again;
  };
  const Case cases[] = {
      {values + 2, 1000, true}, {values + 1, 1000, false}, {4000, iterations + 2, true}, {4000, iterations + 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.evaluations) + " evaluations, " + std::to_string(c.iterations) + " iterations");
    FunctionCallBack callback(kink);
    Engine engine;
    Run run = Optimise(engine, callback, {1.0}, {0.0}, {10.0}, c.evaluations, 1e-10, nullptr, c.iterations);
    EXPECT_EQ(c.begins_again, run.trace.find(again) != std::string::npos) << run.trace;
    EXPECT_EQ(first_round, run.trace.substr(0, first_round.size()));
  }
}

TEST_F(EngineTest, ATrustRegionSearchBeginsAgainOnlyOnACurvatureItCanTake) {
  // 0.5 (c - 4)^2 + 1000 from 3: the gradient test passes at once, where the curvature predicts a decrease of 0.5,
  // so a trust-region search goes on from there and reaches the minimum, gaining 0.5. Beyond 3.5 the objective adds
  // the square root of the fifth power of a number that underflows: nothing to its value or its gradient, but a
  // curvature that is not a number. There the trust-region search, having gained since it took its curvature, would
  // begin again on the curvature at its best point; one that is not finite it cannot take, and it ends.
  const auto objective = [](bool curvature_not_finite) {
    return [curvature_not_finite](const Candidates& c) {
      adouble underflowing = (c[0] - 2.9) * 1e-170, zero = 0.0, added;
      condassign(added, c[0] - 3.5, sqrt(underflowing * underflowing * underflowing * underflowing * underflowing),
                 zero);
      return 0.5 * (c[0] - 4.0) * (c[0] - 4.0) + 1000.0 + (curvature_not_finite ? added : zero);
    };
  };
  const std::string region = "with a trust-region search on the curvature there";
  const std::string again = "\nThe trust-region search begins again at score ";
  for (const bool not_finite : {false, true}) {
    SCOPED_TRACE(not_finite ? "a curvature that is not finite" : "a finite curvature");
    FunctionCallBack callback(objective(not_finite));
    Engine engine;
    Run run = Optimise(engine, callback, {3.0}, {0.0}, {10.0}, 4000, 0.02, nullptr);
    EXPECT_NE(std::string::npos, run.trace.find("\nSearch 2 of the fit, at most 20, goes on from the best point of the "
                                                "last at objective 1000.5 (the curvature there predicts a further "
                                                "decrease of 0.5) " +
                                                region))
        << run.trace;
    EXPECT_EQ(!not_finite, run.trace.find(again) != std::string::npos) << run.trace;
    EXPECT_NEAR(4.0, engine.final_candidates()[0].value(), 1e-3);
  }
}

TEST_F(EngineTest, AnErrorOfTheDifferentiationLibraryEndsTheRunAsAnError) {
  FunctionCallBack callback([](const Candidates&) -> adouble {
    throw ::FatalError(-1, "the tape is broken", "operator()", "EngineTest.cpp", 1);
  });
  Engine engine;
  std::string message;
  ::testing::internal::CaptureStdout();
  message = FatalMessage([&] { engine.optimise(callback, {1.0}, {0.0}, {2.0}, 10, 10, 0.02, nullptr, true); });
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(
      "The automatic differentiation library stopped the estimation: errorcode=-1 function=operator() "
      "file=EngineTest.cpp line=1 what=the tape is broken",
      message);
  // The interrupted recording was closed, so the next search can tape.
  EXPECT_FALSE(isTaping());
}

}  // namespace
}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
