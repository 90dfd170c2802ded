// The seven priors: the score of each at chosen values, worked out by hand, and the checks of their own values.
#include "Estimates/Estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Estimates/EstimatesFixture.h"

namespace korvel {
namespace {

using testing::EstimatesFixture;

class PriorTest : public EstimatesFixture {
 protected:
  // The estimate of r0 with the given type line and prior lines (from line 5 on).
  static Estimate& PriorOnR0(const std::vector<std::string>& prior_lines) {
    std::vector<std::string> lines = {"@estimate process[recruitment].r0", prior_lines[0], "lower_bound -10",
                                      "upper_bound 2000"};
    lines.insert(lines.end(), prior_lines.begin() + 1, prior_lines.end());
    Run(lines);
    return *Estimates().at(0);
  }
};

struct ScoreCase {
  const char* name;
  std::vector<std::string> prior;
  double x;
  double score;
};

TEST_F(PriorTest, ScoresAtChosenValues) {
  const double ln2 = std::log(2.0);
  const std::vector<ScoreCase> cases = {
      {"uniform scores 0 anywhere", {"type uniform"}, 123.0, 0.0},
      {"uniform_log is ln x, 0 at 1", {"type uniform_log"}, 1.0, 0.0},
      {"uniform_log is negative below 1: ln 0.5", {"type uniform_log"}, 0.5, -ln2},
      // Standard deviation mu cv = 1: 0.5 (6 - 4)^2 = 2.
      {"normal", {"type normal", "mu 4", "cv 0.25"}, 6.0, 2.0},
      // 0.5 ((4 - 1) / 2)^2 = 1.125.
      {"normal_by_stdev", {"type normal_by_stdev", "mu 1", "sigma 2"}, 4.0, 1.125},
      // ln x = 2: 2 + 0.5 ((2 - 1) / 0.5)^2 = 2 + 2 = 4.
      {"normal_log", {"type normal_log", "mu 1", "sigma 0.5"}, std::exp(2.0), 4.0},
      // cv = 1: s^2 = ln 2; at x = mu, ln 1 + 0.5 (0 + s / 2)^2 = ln(2) / 8.
      {"lognormal at its mean with cv 1", {"type lognormal", "mu 1", "cv 1"}, 1.0, ln2 / 8.0},
      // s = sqrt(ln 2) and ln(x / mu) = ln 2 = s^2: ln 2 + 0.5 (s + s / 2)^2 = ln 2 + 1.125 ln 2.
      {"lognormal away from its mean", {"type lognormal", "mu 1", "cv 1"}, 2.0, 2.125 * ln2},
      // m = 0.5, n = 0.25 / 0.01 - 1 = 24, both shapes 12: (1 - 12) ln 0.5 + (1 - 12) ln 0.5 = 22 ln 2.
      {"beta, symmetric", {"type beta", "mu 0.5", "sigma 0.1", "a 0", "b 1"}, 0.5, 22.0 * ln2},
      // m = 0.25, n = 0.5 x 1.5 / 0.25 - 1 = 2, shapes 0.5 and 1.5: 0.5 ln 0.5 - 0.5 ln 1.5 = 0.5 ln(1/3).
      {"beta on [0, 2]", {"type beta", "mu 0.5", "sigma 0.5", "a 0", "b 2"}, 0.5, 0.5 * std::log(1.0 / 3.0)},
  };
  for (const ScoreCase& test : cases) {
    SCOPED_TRACE(test.name);
    SetUp();
    Estimate& estimate = PriorOnR0(test.prior);
    *estimate.target() = test.x;
    EXPECT_NEAR(test.score, estimate.GetScore().value(), 1e-12);
    // The working values are overwritten, not accumulated.
    EXPECT_NEAR(test.score, estimate.GetScore().value(), 1e-12);
    TearDown();
  }
}

TEST_F(PriorTest, OutsideItsDomainAScoreIsNotFinite) {
  const std::vector<ScoreCase> cases = {
      {"uniform_log at 0", {"type uniform_log"}, 0.0, 0.0},
      {"lognormal below 0", {"type lognormal", "mu 1", "cv 1"}, -1.0, 0.0},
      {"normal_log at 0", {"type normal_log", "mu 1", "sigma 1"}, 0.0, 0.0},
      {"normal with mu 0 divides by 0", {"type normal", "mu 0", "cv 1"}, 1.0, 0.0},
      {"beta at a", {"type beta", "mu 0.5", "sigma 0.1", "a 0", "b 1"}, 0.0, 0.0},
      {"beta beyond b", {"type beta", "mu 0.5", "sigma 0.1", "a 0", "b 1"}, 1.5, 0.0},
  };
  for (const ScoreCase& test : cases) {
    SCOPED_TRACE(test.name);
    SetUp();
    Estimate& estimate = PriorOnR0(test.prior);
    *estimate.target() = test.x;
    EXPECT_FALSE(std::isfinite(estimate.GetScore().value()));
    TearDown();
  }
}

struct CheckCase {
  const char* name;
  std::vector<std::string> prior;
  std::string message;
};

TEST_F(PriorTest, ChecksOfThePriorsOwnValues) {
  // The prior lines start at line 5.
  const std::vector<CheckCase> cases = {
      {"beta, sigma 0, reported before a and b",
       {"type beta", "mu 0.5", "sigma 0", "a 1", "b 1"},
       "At line 6 of file t.txt: sigma: sigma (0) cannot be less than or equal to 0.0"},
      {"beta, a equal to b",
       {"type beta", "mu 1", "sigma 0.1", "a 1", "b 1"},
       "At line 8 of file t.txt: b: b (1) cannot be less than or equal to a (1)"},
      {"beta, mu at a",
       {"type beta", "mu 0", "sigma 0.1", "a 0", "b 1"},
       "At line 6 of file t.txt: sigma sigma (0.1) is too large"},
      {"beta, mu beyond b",
       {"type beta", "mu 2", "sigma 0.1", "a 0", "b 1"},
       "At line 6 of file t.txt: sigma sigma (0.1) is too large"},
      {"beta, variance equal to (mu - a)(b - mu)",
       {"type beta", "mu 0.5", "sigma 0.5", "a 0", "b 1"},
       "At line 6 of file t.txt: sigma sigma (0.5) is too large"},
      {"lognormal, mu and cv both 0: mu only",
       {"type lognormal", "mu 0", "cv 0"},
       "At line 5 of file t.txt: mu: mu (0) cannot be less than or equal to 0.0"},
      {"lognormal, cv below 0",
       {"type lognormal", "mu 1", "cv -0.5"},
       "At line 6 of file t.txt: cv: cv (-0.5) cannot be less than or equal to 0.0"},
      {"normal, cv 0",
       {"type normal", "mu 1", "cv 0"},
       "At line 6 of file t.txt: cv: cv (0) cannot be less than or equal to 0.0"},
      {"normal_by_stdev, sigma below 0",
       {"type normal_by_stdev", "mu 1", "sigma -1"},
       "At line 6 of file t.txt: sigma: sigma (-1) cannot be less than or equal to 0.0"},
      {"normal_log, sigma 0",
       {"type normal_log", "mu 1", "sigma 0"},
       "At line 6 of file t.txt: sigma: sigma (0) cannot be less than or equal to 0.0"},
  };
  for (const CheckCase& test : cases) {
    SCOPED_TRACE(test.name);
    SetUp();
    EXPECT_EQ(test.message, FatalMessage([&test] { PriorOnR0(test.prior); }));
    TearDown();
  }
}

}  // namespace
}  // namespace korvel
