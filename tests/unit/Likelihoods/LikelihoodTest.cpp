// What every likelihood shares: the delta-protected value, the log-gamma series, the working error value of each
// kind, and the base's behaviour for the operations a kind leaves alone.
#include "Likelihoods/Likelihood.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LikelihoodCases.h"

namespace korvel {
namespace {

using testing::BareLikelihood;
using testing::ComparisonRow;
using testing::MakeComparisons;

TEST(LikelihoodTest, DeltaProtectedValue) {
  struct Case {
    double x;
    double delta;
    double protected_value;
  };
  const Case cases[] = {
      {0.5, 0.1, 0.5},              // x - delta >= 0: x itself
      {0.1, 0.1, 0.1},              // x = delta: both branches give delta
      {0.0, 0.1, 0.05},             // 0.1 / (2 - 0) = delta / 2
      {0.05, 0.1, 0.1 / 1.5},       // 0.1 / (2 - 0.5)
      {-0.1, 0.1, 0.1 / 3.0},       // below 0 it stays positive: 0.1 / (2 + 1)
      {1e-12, 1e-11, 1e-11 / 1.9},  // the proportions-at-age default delta
      {0.0, 0.0, 0.0},              // a delta of 0 protects nothing
      {-2.0, 0.0, 0.0},             // ... and gives 0 below it, not 0 / infinity
      {3.0, 0.0, 3.0},
  };
  // Expected values are protected as active values, data as plain numbers, by the same formula.
  for (const Case& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.x) + ", delta " + std::to_string(c.delta));
    EXPECT_DOUBLE_EQ(c.protected_value, BareLikelihood::DeltaProtected(adouble(c.x), adouble(c.delta)).value());
    EXPECT_DOUBLE_EQ(c.protected_value, BareLikelihood::DeltaProtected(c.x, c.delta));
  }
  // The branch at x = delta agrees from both sides.
  EXPECT_NEAR(0.1, BareLikelihood::DeltaProtected(0.1 - 1e-12, 0.1), 1e-11);
}

TEST(LikelihoodTest, LnGammaFollowsTheFactorials) {
  struct Case {
    double x;
    double ln_gamma;
  };
  // ln (x - 1)! for whole x; lnGamma(0.5) = ln sqrt(pi).
  const Case cases[] = {
      {1.0, 0.0}, {2.0, 0.0}, {6.0, 4.787491742782046}, {11.0, 15.104412573075514}, {0.5, 0.5723649429247001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("x " + std::to_string(c.x));
    EXPECT_NEAR(c.ln_gamma, BareLikelihood::LnGamma(c.x), 1e-10);
  }
}

TEST(LikelihoodTest, WorkingErrorValueOfEachKind) {
  struct Case {
    const char* kind;
    double process_error;
    double error_value;
    double working;
  };
  const Case cases[] = {
      // cv in quadrature: sqrt(0.3^2 + 0.4^2) = 0.5 when p > 0; the error value itself otherwise.
      {"normal", 0.4, 0.3, 0.5},
      {"normal", 0.0, 0.3, 0.3},
      {"normal", -0.4, 0.3, 0.3},
      {"normal", 0.0, 0.0, 0.0},
      {"normal", 0.0, -0.2, -0.2},  // not tested here: it passes through
      {"lognormal", 0.4, 0.3, 0.5},
      {"lognormal", 0.0, 0.2, 0.2},
      {"lognormal_with_q", 0.4, 0.3, 0.5},
      // sample sizes in series: 1 / (1/100 + 1/100) = 50 when both are positive; e itself otherwise.
      {"multinomial", 0.0, 100.0, 100.0},
      {"multinomial", 100.0, 100.0, 50.0},
      {"multinomial", 100.0, 0.0, 0.0},
      {"multinomial", 100.0, -5.0, -5.0},
      {"binomial", 100.0, 100.0, 50.0},
      {"binomial", 30.0, 60.0, 20.0},  // 1 / (1/60 + 1/30) = 20
      {"binomial_approx", 100.0, 100.0, 50.0},
      {"binomial_approx", 0.0, 7.0, 7.0},
      {"none", 0.4, 0.3, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " p " + std::to_string(c.process_error) + " e " + std::to_string(c.error_value));
    EXPECT_NEAR(c.working, testing::MakeLikelihood(c.kind)->AdjustErrorValue(c.process_error, c.error_value).value(),
                1e-12);
  }
}

TEST(LikelihoodTest, BaseComparisonFormsLeaveComparisonsAloneAndStartScoresAtZero) {
  BareLikelihood likelihood;
  Likelihood::Comparisons comparisons =
      MakeComparisons({{2000, "a", 1, 0.4, 0.3, 10, 0, 1e-11, 7.0}, {2001, "a", 2, 0.6, 0.7, 10, 0, 1e-11, 8.0}});
  likelihood.GetScores(comparisons);
  likelihood.SimulateObserved(comparisons);
  EXPECT_EQ((std::vector<double>{7.0, 8.0}), testing::Scores(comparisons));
  EXPECT_EQ((std::vector<double>{0.3, 0.7}), testing::ObservedValues(comparisons));
  EXPECT_EQ(0.0, likelihood.GetInitialScore(comparisons).value());
  EXPECT_EQ(0.0, likelihood.GetInitialScore({"a", "b"}, testing::Active({0, 0}), testing::Active({10, 10})).value());
}

}  // namespace
}  // namespace korvel
