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
  // The estimate of r0 with the given type line and prior lines (from line 5 on), between bounds that every prior
  // below can score; the scores are taken at values written into the target.
  static Estimate& PriorOnR0(const std::vector<std::string>& prior_lines,
                             const std::vector<std::string>& bound_lines = {"lower_bound 0.25", "upper_bound 0.75"}) {
    std::vector<std::string> lines = {"@estimate process[recruitment].r0", prior_lines[0]};
    lines.insert(lines.end(), bound_lines.begin(), bound_lines.end());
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
       "At line 5 of file t.txt: mu: mu (0) must lie between a (0) and b (1), both excluded: it is the mean of a beta "
       "distribution on a to b"},
      {"beta, mu beyond b",
       {"type beta", "mu 2", "sigma 0.1", "a 0", "b 1"},
       "At line 5 of file t.txt: mu: mu (2) must lie between a (0) and b (1), both excluded: it is the mean of a beta "
       "distribution on a to b"},
      {"beta, variance equal to (mu - a)(b - mu)",
       {"type beta", "mu 0.5", "sigma 0.5", "a 0", "b 1"},
       "At line 6 of file t.txt: sigma: sigma (0.5) is too large: a beta distribution of mean mu (0.5) on a (0) to b "
       "(1) needs sigma below sqrt((mu - a) (b - mu)) = 0.5"},
      {"lognormal, mu and cv both 0: mu only",
       {"type lognormal", "mu 0", "cv 0"},
       "At line 5 of file t.txt: mu: mu (0) cannot be less than or equal to 0.0"},
      {"lognormal, cv below 0",
       {"type lognormal", "mu 1", "cv -0.5"},
       "At line 6 of file t.txt: cv: cv (-0.5) cannot be less than or equal to 0.0"},
      {"normal, cv 0",
       {"type normal", "mu 1", "cv 0"},
       "At line 6 of file t.txt: cv: cv (0) cannot be less than or equal to 0.0"},
      {"normal, mu 0: its standard deviation mu cv is 0",
       {"type normal", "mu 0", "cv 1"},
       "At line 5 of file t.txt: mu: mu (0) cannot be 0.0 because the prior's standard deviation is mu x cv: the "
       "prior could score no value"},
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

// The search gives the value anything from the one bound to the other, on the model's scale: a prior that cannot
// score some of those values, or whose score falls without limit toward one it can reach (a search would head
// there), is refused at the bound that lets the search reach them. An end toward which the score rises without limit
// is a wall that the search backs away from, and the bound may sit on it. The bounds are lines 3 and 4.
TEST_F(PriorTest, BoundsThatLetTheSearchGiveAValueItsPriorCannotScoreAreRefused) {
  const std::string log_end_words =
      "is where its uniform_log prior's score, log(x), falls without limit, so a search would head for it: the bounds "
      "must keep x above 0.0";
  const std::string log_words = "is outside the values its uniform_log prior can score: log(x) needs x above 0.0";
  // m = 0.25, n = 0.5 x 1.5 / 0.25 - 1 = 2: the exponents are 0.5 at a and 1.5 at b.
  const std::vector<std::string> beta_falling_at_a = {"type beta", "mu 0.5", "sigma 0.5", "a 0", "b 2"};
  // Mirrored: m = 0.75, n = 2, the exponents 1.5 at a and 0.5 at b.
  const std::vector<std::string> beta_falling_at_b = {"type beta", "mu 1.5", "sigma 0.5", "a 0", "b 2"};
  // m = n = 12: the score rises without limit toward both ends.
  const std::vector<std::string> beta_walls = {"type beta", "mu 0.5", "sigma 0.1", "a 0", "b 1"};
  struct Case {
    const char* name;
    std::vector<std::string> prior;
    std::vector<std::string> bounds;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"uniform_log, lower_bound 0",
       {"type uniform_log"},
       {"lower_bound 0", "upper_bound 2"},
       "At line 3 of file t.txt: lower_bound (0) of the estimate of process[recruitment].r0 " + log_end_words},
      {"uniform_log, below 0",
       {"type uniform_log"},
       {"lower_bound -1", "upper_bound 2"},
       "At line 3 of file t.txt: lower_bound (-1) of the estimate of process[recruitment].r0 " + log_words},
      {"uniform_log, just above 0", {"type uniform_log"}, {"lower_bound 1e-300", "upper_bound 2"}, "no error"},
      {"lognormal, lower_bound 0: its score rises without limit there",
       {"type lognormal", "mu 1", "cv 1"},
       {"lower_bound 0", "upper_bound 2"},
       "no error"},
      {"lognormal, below 0",
       {"type lognormal", "mu 1", "cv 1"},
       {"lower_bound -1", "upper_bound 2"},
       "At line 3 of file t.txt: lower_bound (-1) of the estimate of process[recruitment].r0 is outside the values "
       "its lognormal prior can score: log(x) needs x above 0.0, or a bound at 0 itself, where the score rises "
       "without limit"},
      {"normal_log, lower_bound 0",
       {"type normal_log", "mu 1", "sigma 1"},
       {"lower_bound 0", "upper_bound 2"},
       "no error"},
      {"normal_log, both bounds below 0",
       {"type normal_log", "mu 1", "sigma 1"},
       {"lower_bound -2", "upper_bound -1"},
       "At line 3 of file t.txt: lower_bound (-2) of the estimate of process[recruitment].r0 is outside the values "
       "its normal_log prior can score: log(x) needs x above 0.0, or a bound at 0 itself, where the score rises "
       "without limit"},
      {"beta, exponents above 1: bounds at a and b", beta_walls, {"lower_bound 0", "upper_bound 1"}, "no error"},
      {"beta, beyond b",
       beta_walls,
       {"lower_bound 0.1", "upper_bound 1.5"},
       "At line 4 of file t.txt: upper_bound (1.5) of the estimate of process[recruitment].r0 is outside the values "
       "its beta prior can score: log(x - a) and log(b - x) need x between a (0) and b (1)"},
      {"beta, exponent below 1 at a",
       beta_falling_at_a,
       {"lower_bound 0", "upper_bound 2"},
       "At line 3 of file t.txt: lower_bound (0) of the estimate of process[recruitment].r0 is where its beta prior's "
       "score falls without limit, so a search would head for it: at a (0) the prior's exponent m n = (mu - a) / (b "
       "- a) x ((mu - a) (b - mu) / sigma^2 - 1) is 0.5, below 1. Keep the bound off a, or make m n at least 1 with "
       "a smaller sigma"},
      {"beta, exponent below 1 at a, which the bounds keep off",
       beta_falling_at_a,
       {"lower_bound 0.1", "upper_bound 2"},
       "no error"},
      {"beta, exponent below 1 at b",
       beta_falling_at_b,
       {"lower_bound 0", "upper_bound 2"},
       "At line 4 of file t.txt: upper_bound (2) of the estimate of process[recruitment].r0 is where its beta prior's "
       "score falls without limit, so a search would head for it: at b (2) the prior's exponent (1 - m) n = (b - mu) "
       "/ (b - a) x ((mu - a) (b - mu) / sigma^2 - 1) is 0.5, below 1. Keep the bound off b, or make (1 - m) n at "
       "least 1 with a smaller sigma"},
      // m = 3 / 3.75 = 0.8, n = 3 x 0.75 / 1 - 1 = 1.25: m n is 1, and the score's term in log(x - a) vanishes.
      {"beta, exponent exactly 1 at a",
       {"type beta", "mu 3", "sigma 1", "a 0", "b 3.75"},
       {"lower_bound 0", "upper_bound 3.5"},
       "no error"},
      {"the normal priors score every value",
       {"type normal_by_stdev", "mu 0", "sigma 1"},
       {"lower_bound -1e300", "upper_bound 1e300"},
       "no error"},
      // On the square-root scale the bound 0 is the value 0; across 0 the search passes 0 too.
      {"uniform_log, square root from 0",
       {"type uniform_log", "transformation sqrt"},
       {"lower_bound 0", "upper_bound 2"},
       "At line 3 of file t.txt: lower_bound (0 on the sqrt scale, so 0) of the estimate of process[recruitment].r0 " +
           log_end_words},
      {"uniform_log, square root across 0",
       {"type uniform_log", "transformation sqrt"},
       {"lower_bound -1", "upper_bound 2"},
       "At line 3 of file t.txt: lower_bound (-1 on the sqrt scale, below the 0 that the search passes on its way to "
       "upper_bound, which gives 0) of the estimate of process[recruitment].r0 " +
           log_end_words},
      // 1 / y: the bound 0.5 gives the value 2.
      {"beta, inverse from 0.5",
       {"type beta", "mu 0.5", "sigma 0.1", "a 0", "b 1", "transformation inverse"},
       {"lower_bound 0.5", "upper_bound 2"},
       "At line 3 of file t.txt: lower_bound (0.5 on the inverse scale, so 2) of the estimate of "
       "process[recruitment].r0 is outside the values its beta prior can score: log(x - a) and log(b - x) need x "
       "between a (0) and b (1)"},
      {"uniform_log, on the log scale every value is above 0",
       {"type uniform_log", "transformation log"},
       {"lower_bound -700", "upper_bound 1"},
       "no error"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SetUp();
    EXPECT_EQ(test.message, FatalMessage([&test] { PriorOnR0(test.prior, test.bounds); }));
    TearDown();
  }
}

// On a wall the score is still not finite where it is evaluated: a value exactly at the bound is backed away from.
TEST_F(PriorTest, OnAWallTheScoreRisesWithoutLimit) {
  struct Case {
    const char* name;
    std::vector<std::string> prior;
    std::vector<std::string> bounds;
    double near;
    double at;
  };
  const std::vector<Case> cases = {
      {"lognormal toward 0", {"type lognormal", "mu 1", "cv 1"}, {"lower_bound 0", "upper_bound 2"}, 1e-12, 0.0},
      {"beta toward b",
       {"type beta", "mu 0.5", "sigma 0.1", "a 0", "b 1"},
       {"lower_bound 0", "upper_bound 1"},
       1.0 - 1e-12,
       1.0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SetUp();
    Estimate& estimate = PriorOnR0(test.prior, test.bounds);
    *estimate.target() = test.near;
    // Far above the score anywhere near the prior's mean.
    EXPECT_GT(estimate.GetScore().value(), 100.0);
    *estimate.target() = test.at;
    EXPECT_FALSE(std::isfinite(estimate.GetScore().value()));
    TearDown();
  }
}

}  // namespace
}  // namespace korvel
