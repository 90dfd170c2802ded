// The score of one observed and expected pair for every kind, through the list form and the comparison form, and the
// initial score that opens a year.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LikelihoodCases.h"

namespace korvel {
namespace {

using testing::Active;
using testing::ComparisonRow;
using testing::MakeComparisons;
using testing::MakeLikelihood;
using testing::Tolerance;

struct ScoreCase {
  const char* name;
  const char* kind;
  double expected;
  double observed;
  double error_value;
  double process_error;
  double delta;
  double score;
};

// E expected, O observed, e error value, p process error, d delta; P is the delta-protected value.
const ScoreCase kScoreCases[] = {
    // normal: ln(cv E) + 1/2 ((O - E) / P(cv E))^2
    {"normal: sigma 2, ln 2 + 1/2", "normal", 10, 12, 0.2, 0, 1e-10, 1.1931471805599454},
    {"normal: cv sqrt(0.3^2 + 0.4^2) = 0.5, sigma 5: ln 5 + 0.08", "normal", 10, 12, 0.3, 0.4, 1e-10,
     1.6894379124341004},
    // sigma 1e-4 below d 1e-3: P = 1e-3 / 1.9 divides, ln takes 1e-4: ln 1e-4 + 1/2 (1.9)^2
    {"normal: sigma below delta", "normal", 1e-3, 2e-3, 0.1, 0, 1e-3, -7.405340371976182},
    // sigma = d = 1e-3 exactly: ln 1e-3 + 1/2 (1e-3 / 1e-3)^2
    {"normal: sigma equals delta", "normal", 0.002, 0.003, 0.5, 0, 1e-3, -6.407755278982137},
    // E 0: sigma 0 has no logarithm, so both take P(0) = 5e-4: ln 5e-4 + 1/2 (1 / 5e-4)^2
    {"normal: expected 0", "normal", 0, 1, 0.2, 0, 1e-3, 1999992.3990975404},
    // e 0: the same with P(0) = 5e-11: ln 5e-11 + 1/2 (2 / 5e-11)^2 = 8e20 - 23.7
    {"normal: error value 0", "normal", 10, 12, 0, 0, 1e-10, 8e20},
    // lognormal: s = sqrt(ln(1 + cv^2)), z = ln(O / P(E)) / s + s / 2, ln s + z^2 / 2
    {"lognormal: cv 0.2, O = E: ln s + s^2 / 8", "lognormal", 10, 10, 0.2, 0, 1e-10, -1.614372548341217},
    {"lognormal_with_q scores as lognormal", "lognormal_with_q", 10, 10, 0.2, 0, 1e-10, -1.614372548341217},
    // cv 0.5: s = sqrt(ln 1.25), z = ln 1.2 / s + s / 2
    {"lognormal: with process error", "lognormal", 10, 12, 0.3, 0.4, 1e-10, -0.556432491734536},
    // E 1e-4 below d 1e-3 becomes 1e-3 / 1.9 inside the logarithm: z = ln 1.9 / s + s / 2
    {"lognormal: expected below delta", "lognormal", 1e-4, 1e-3, 0.2, 0, 1e-3, 3.9585804043757893},
    // O 0 has no logarithm and takes P(0) = 5e-4: z = ln(5e-4 / 0.5) / s + s / 2
    {"lognormal: observed 0", "lognormal", 0.5, 0, 0.2, 0, 1e-3, 603.2465809043379},
    // cv 0 makes s 0, which takes P(0) = 5e-4: z = ln 1.2 / 5e-4 + 2.5e-4
    {"lognormal: cv 0", "lognormal", 10, 12, 0, 0, 1e-3, 66474.79040189252},
    // cv 1e200: cv^2 overflows, but ln(1 + cv^2) is 2 ln cv = 921.03 to every digit, s = 30.349; O = E: ln s + s^2 / 8
    {"lognormal: a cv whose square overflows", "lognormal", 10, 10, 1e200, 0, 1e-10, 118.54200314588024},
    // multinomial: lnGamma(N O + 1) - N O ln P(E)
    {"multinomial: N 10, 5 of 10 at 0.5: ln 5! - 5 ln 0.5", "multinomial", 0.5, 0.5, 10, 0, 1e-11, 8.253227645581772},
    {"multinomial: lnGamma(6) = ln 120 when E is 1", "multinomial", 1, 1, 5, 0, 1e-11, 4.787491742782046},
    {"multinomial: N 0 gives lnGamma(1) = 0", "multinomial", 0.3, 0.5, 0, 0, 1e-11, 0.0},
    // N O = 0 adds nothing even where ln P(E) has no value: E 0 with a delta of 0
    {"multinomial: no count at an expected 0 with delta 0", "multinomial", 0, 0, 10, 0, 0, 0.0},
    // N = 1 / (1/100 + 1/100) = 50, N O = 5: ln 120 - 5 ln 0.2
    {"multinomial: sample sizes in series", "multinomial", 0.2, 0.1, 100, 100, 1e-11, 12.834681304952547},
    // E 0 takes P(0) = 5e-4: ln 120 - 5 ln 5e-4
    {"multinomial: expected 0", "multinomial", 0, 0.5, 10, 0, 1e-3, 42.79200404049246},
    // binomial: -(ln 10! - ln 7! - ln 3! + 10 ln 0.5) = -ln(C(10,3) 0.5^10)
    {"binomial: 3 of 10 at 0.5", "binomial", 0.5, 0.3, 10, 0, 1e-10, 2.1439800628174086},
    // 1 - E = 0 takes P(0) = 5e-4: -(ln 120 + 7 ln 5e-4)
    {"binomial: expected 1", "binomial", 1, 0.3, 10, 0, 1e-3, 48.41882547401253},
    {"binomial: 0 of 10 at 0 with delta 0", "binomial", 0, 0, 10, 0, 0, 0.0},
    // binomial_approx: s = sqrt(P(E) P(1 - E) / N); ln s + 1/2 ((O - E) / s)^2
    {"binomial_approx: s = sqrt(0.025), ln s + 0.8", "binomial_approx", 0.5, 0.3, 10, 0, 1e-10, -1.044439727056968},
    // N 0 takes P(0) = 5e-4: s = sqrt(0.25 / 5e-4) = sqrt(500)
    {"binomial_approx: N 0", "binomial_approx", 0.5, 0.3, 0, 0, 1e-3, 3.1073440492110955},
    // E 0 takes P(0) = 0.005: s = sqrt(0.005 / 10), ln s + 1/2 (0.3 / s)^2 = ln s + 90
    {"binomial_approx: expected 0", "binomial_approx", 0, 0.3, 10, 0, 0.01, 86.19954877022894},
    {"none", "none", 10, 12, 0.2, 0, 1e-10, 0.0},
};

TEST(LikelihoodScoresTest, EachKindScoresOnePairAlikeInBothForms) {
  for (const ScoreCase& c : kScoreCases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<Likelihood> likelihood = MakeLikelihood(c.kind);
    const bool is_none = std::string(c.kind) == "none";

    // List form: appended after what scores held ("none" replaces it).
    std::vector<adouble> scores = {99.0};
    likelihood->GetScores(scores, Active({c.expected}), Active({c.observed}), Active({c.error_value}),
                          Active({c.process_error}), c.delta);
    ASSERT_EQ(is_none ? 1u : 2u, scores.size());
    if (!is_none) {
      EXPECT_EQ(99.0, scores[0].value());
    }
    EXPECT_NEAR(c.score, scores.back().value(), Tolerance(c.score));

    // Comparison form: written into the score; "none" leaves the 7 there.
    Likelihood::Comparisons comparisons =
        MakeComparisons({{2000, "a", 3, c.expected, c.observed, c.error_value, c.process_error, c.delta, 7.0}});
    likelihood->GetScores(comparisons);
    const double comparison_score = is_none ? 7.0 : c.score;
    EXPECT_NEAR(comparison_score, comparisons[2000][0].score.value(), Tolerance(comparison_score));
  }
}

TEST(LikelihoodScoresTest, EntriesAndYearsKeepTheirOrder) {
  std::shared_ptr<Likelihood> normal = MakeLikelihood("normal");
  // Scores of the first two normal cases above. The length of expected decides the count: the longer lists' extra
  // entries are not read, and an empty expected list adds nothing.
  std::vector<adouble> scores;
  normal->GetScores(scores, Active({10, 10}), Active({12, 12, 99}), Active({0.2, 0.3, -1}), Active({0, 0.4, 0}), 1e-10);
  ASSERT_EQ(2u, scores.size());
  EXPECT_NEAR(1.1931471805599454, scores[0].value(), 1e-12);
  EXPECT_NEAR(1.6894379124341004, scores[1].value(), 1e-12);
  normal->GetScores(scores, {}, {}, {}, {}, 1e-10);
  EXPECT_EQ(2u, scores.size());

  Likelihood::Comparisons comparisons =
      MakeComparisons({{2001, "a", 0, 10, 12, 0.3, 0.4, 1e-10}, {2000, "a", 0, 10, 12, 0.2, 0, 1e-10}});
  normal->GetScores(comparisons);
  EXPECT_NEAR(1.1931471805599454, comparisons[2000][0].score.value(), 1e-12);
  EXPECT_NEAR(1.6894379124341004, comparisons[2001][0].score.value(), 1e-12);
}

TEST(LikelihoodScoresTest, NoneGivesOneZeroPerExpectedValue) {
  std::vector<adouble> scores = Active({4, 5, 6, 7, 8, 9, 10});
  MakeLikelihood("none")->GetScores(scores, Active({1, 2, 3, 4, 5}), Active({1, 2, 3, 4, 5}), Active({1, 1, 1, 1, 1}),
                                    Active({0, 0, 0, 0, 0}), 1e-10);
  EXPECT_EQ((std::vector<double>(5, 0.0)), testing::Plain(scores));
}

TEST(LikelihoodScoresTest, InitialScoreOfAYear) {
  struct Case {
    const char* name;
    const char* kind;
    std::vector<ComparisonRow> rows;
    double initial;
  };
  const std::vector<Case> cases = {
      {"multinomial, one category of N 10: -ln 10!",
       "multinomial",
       {{2000, "a", 1, 0.5, 0.5, 10, 0, 1e-11}, {2000, "a", 2, 0.5, 0.5, 10, 0, 1e-11}},
       -15.104412573075514},
      // b's N is 1 / (1/10 + 1/10) = 5: -ln 10! - ln 5!
      {"multinomial, two categories",
       "multinomial",
       {{2000, "a", 1, 0.2, 0.2, 10, 0, 1e-11},
        {2000, "a", 2, 0.3, 0.3, 10, 0, 1e-11},
        {2000, "a", 3, 0.5, 0.5, 10, 0, 1e-11},
        {2000, "b", 1, 1, 1, 10, 10, 1e-11}},
       -19.89190431585756},
      // Each group takes the N of its first comparison; a returning category starts a new group:
      // -(ln 2! + ln 3! + ln 4!)
      {"multinomial, a category that comes back",
       "multinomial",
       {{2000, "a", 1, 0.5, 0.5, 2, 0, 1e-11},
        {2000, "a", 2, 0.5, 0.5, 5, 0, 1e-11},
        {2000, "b", 1, 1, 1, 3, 0, 1e-11},
        {2000, "a", 3, 0.5, 0.5, 4, 0, 1e-11}},
       -5.662960480135946},
      {"multinomial, no comparisons", "multinomial", {}, 0.0},
      {"lognormal", "lognormal", {{2000, "a", 1, 0.5, 0.5, 0.2, 0, 1e-11}}, 0.0},
      {"normal", "normal", {{2000, "a", 1, 0.5, 0.5, 0.2, 0, 1e-11}}, 0.0},
      {"binomial", "binomial", {{2000, "a", 1, 0.5, 0.5, 10, 0, 1e-11}}, 0.0},
      {"binomial_approx", "binomial_approx", {{2000, "a", 1, 0.5, 0.5, 10, 0, 1e-11}}, 0.0},
      {"none", "none", {{2000, "a", 1, 0.5, 0.5, 10, 0, 1e-11}}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<Likelihood> likelihood = MakeLikelihood(c.kind);
    EXPECT_NEAR(c.initial, likelihood->GetInitialScore(MakeComparisons(c.rows)).value(), Tolerance(c.initial));

    // The list form: keys in place of categories, then process errors before error values.
    std::vector<std::string> keys;
    std::vector<adouble> process_errors;
    std::vector<adouble> error_values;
    for (const ComparisonRow& row : c.rows) {
      keys.push_back(row.category);
      process_errors.push_back(row.process_error);
      error_values.push_back(row.error_value);
    }
    EXPECT_NEAR(c.initial, likelihood->GetInitialScore(keys, process_errors, error_values).value(),
                Tolerance(c.initial));
  }
}

}  // namespace
}  // namespace korvel
