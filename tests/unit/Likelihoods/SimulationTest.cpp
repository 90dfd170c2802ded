// Simulated observed values of every kind, checked against draws made here from the published MT19937 words of the
// seed with the generator's formulas, and the count of words each simulation takes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "GlobalConfiguration/GlobalConfiguration.h"
#include "LikelihoodCases.h"
#include "Utilities/RandomNumberGenerator.h"

namespace korvel {
namespace {

using testing::Active;
using testing::ComparisonRow;
using testing::MakeComparisons;
using testing::MakeLikelihood;

constexpr std::uint32_t kSeed = 20240611u;

// An independent MT19937 of the same seed, with the draws written out from their formulas.
class ReferenceDraws {
 public:
  ReferenceDraws() : engine_(kSeed) {}
  double Unit() { return static_cast<double>(engine_()) * 2.3283064365386963e-10; }
  // cos(2 pi u1) sqrt(-2 ln(1 - u2)) sigma + mean, u1 drawn first.
  double Normal(double mean, double sigma) {
    const double u1 = Unit();
    const double u2 = Unit();
    return std::cos(6.283185307179586 * u1) * std::sqrt(-2.0 * std::log(1.0 - u2)) * sigma + mean;
  }
  // s = sqrt(ln(cv^2 + 1)); exp of a normal draw with mean ln(mean) - s^2 / 2 and sd s.
  double LogNormal(double mean, double cv) {
    const double s = std::sqrt(std::log(cv * cv + 1.0));
    return std::exp(Normal(std::log(mean) - (s * s) * 0.5, s));
  }
  // Successes among ceil(trials) words: u <= probability.
  double Binomial(double probability, double trials) {
    double successes = 0.0;
    for (double i = 0; i < std::ceil(trials); i += 1.0) successes += probability >= Unit() ? 1.0 : 0.0;
    return successes;
  }

 private:
  std::mt19937 engine_;
};

class LikelihoodSimulationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_seed_ = GlobalConfiguration::Instance()->global_value("random_number_seed");
    saved_debug_ = GlobalConfiguration::Instance()->global_value("debug");
    GlobalConfiguration::Instance()->set_global_value("random_number_seed", std::to_string(kSeed));
  }
  void TearDown() override {
    GlobalConfiguration::Instance()->set_global_value("random_number_seed", saved_seed_);
    GlobalConfiguration::Instance()->set_global_value("debug", saved_debug_);
  }

 private:
  std::string saved_seed_;
  std::string saved_debug_;
};

struct SimulationCase {
  const char* name;
  const char* kind;
  // The list form runs when rows is empty; keys, expected, error values and process errors then hold the entries.
  std::vector<std::string> keys;
  std::vector<double> expected;
  std::vector<double> error_values;
  std::vector<double> process_errors;
  std::vector<double> observed_before;
  std::vector<ComparisonRow> rows;
  // The values the simulation must leave, drawn in the same order from the reference.
  std::function<std::vector<double>(ReferenceDraws&)> draws;
};

TEST_F(LikelihoodSimulationTest, DrawsMatchTheReferenceWordForWord) {
  const double d = 1e-3;
  const std::vector<SimulationCase> cases = {
      {"normal list: normal(E, E cv); 0 for E 0 or cv 0, with no draw",
       "normal",
       {"a", "b", "c", "d"},
       {10, 0, 5, 8},
       {0.2, 0.2, 0, 0.3},
       {0, 0, 0, 0.4},
       {1, 2, 3, 4},
       {},
       [](ReferenceDraws& r) {
         return std::vector<double>{r.Normal(10, 2), 0, 0, r.Normal(8, 8 * 0.5)};
       }},
      {"normal list: an empty expected list empties observed",
       "normal",
       {},
       {},
       {},
       {},
       {1, 2},
       {},
       [](ReferenceDraws&) { return std::vector<double>{}; }},
      {"normal comparisons: unscaled, years ascending",
       "normal",
       {},
       {},
       {},
       {},
       {},
       {{2001, "a", 1, 5, 0.5, 0.1, 0, d}, {2000, "a", 1, 10, 0.5, 0.3, 0.4, d}, {2000, "a", 2, -1, 0.5, 0.1, 0, d}},
       [](ReferenceDraws& r) {
         const double first = r.Normal(10, 10 * 0.5);
         return std::vector<double>{first, 0, r.Normal(5, 0.5)};
       }},
      {"lognormal list: lognormal(E, cv); 0 for E <= 0",
       "lognormal",
       {"a", "b"},
       {10, -1},
       {0.3, 0.3},
       {0, 0},
       {1, 1},
       {},
       [](ReferenceDraws& r) {
         return std::vector<double>{r.LogNormal(10, 0.3), 0};
       }},
      // Categories interleave: totals go by category text. b's E 0 holds its delta; 2001's a holds two deltas.
      {"lognormal comparisons: each category of a year sums to 1",
       "lognormal",
       {},
       {},
       {},
       {},
       {},
       {{2000, "a", 1, 0.2, 0.1, 0.25, 0, d},
        {2000, "b", 1, 0, 0.1, 0.25, 0, d},
        {2000, "a", 2, 0.3, 0.1, 0.25, 0, d},
        {2000, "b", 2, 0.5, 0.1, 0.25, 0, d},
        {2001, "a", 1, 0, 0.1, 0.25, 0, d},
        {2001, "a", 2, 0.4, 0.1, 0, 0, d}},
       [d](ReferenceDraws& r) {
         const double a1 = r.LogNormal(0.2, 0.25);
         const double a2 = r.LogNormal(0.3, 0.25);
         const double b2 = r.LogNormal(0.5, 0.25);
         return std::vector<double>{a1 / (a1 + a2), d / (d + b2), a2 / (a1 + a2), b2 / (d + b2), 0.5, 0.5};
       }},
      {"lognormal_with_q comparisons draw as lognormal",
       "lognormal_with_q",
       {},
       {},
       {},
       {},
       {},
       {{2000, "a", 1, 0.2, 0.1, 0.25, 0, d}, {2000, "a", 2, 0.8, 0.1, 0.25, 0, d}},
       [](ReferenceDraws& r) {
         const double a1 = r.LogNormal(0.2, 0.25);
         const double a2 = r.LogNormal(0.8, 0.25);
         return std::vector<double>{a1 / (a1 + a2), a2 / (a1 + a2)};
       }},
      // Group a: 10 uniforms, u <= 0.2 to entry 0, else entry 1 (the running sum reaches 1.0). Group b: entry 2.
      {"multinomial list: counts by key, times 1 / ceil(N)",
       "multinomial",
       {"a", "a", "b"},
       {0.2, 0.8, 1.0},
       {10, 10, 10},
       {0, 0, 0},
       {5, 5, 5},
       {},
       [](ReferenceDraws& r) {
         double first = 0;
         for (int i = 0; i < 10; ++i) first += r.Unit() <= 0.2 ? 1 : 0;
         for (int i = 0; i < 10; ++i) r.Unit();
         return std::vector<double>{first * (1.0 / 10), (10 - first) * (1.0 / 10), 10 * (1.0 / 10)};
       }},
      // a, b, a: the returning key gets a further set of ceil(2) = 2 draws.
      {"multinomial list: a key that comes back draws again",
       "multinomial",
       {"a", "b", "a"},
       {0.5, 1.0, 0.5},
       {2, 2, 2},
       {0, 0, 0},
       {0, 0, 0},
       {},
       [](ReferenceDraws& r) {
         double first = 0;
         for (int i = 0; i < 2; ++i) first += r.Unit() <= 0.5 ? 1 : 0;
         for (int i = 0; i < 2; ++i) r.Unit();
         for (int i = 0; i < 2; ++i) first += r.Unit() <= 0.5 ? 1 : 0;
         return std::vector<double>{first * 0.5, 2 * 0.5, (4 - first) * 0.5};
       }},
      // N 2.2: 3 draws, scaled by 1/3; expected values sum to 0.2, so draws above 0.2 count nowhere.
      {"multinomial list: draws beyond the expected total count nowhere",
       "multinomial",
       {"a", "a"},
       {0.1, 0.1},
       {2.2, 2.2},
       {0, 0},
       {0, 0},
       {},
       [](ReferenceDraws& r) {
         double first = 0, second = 0;
         for (int i = 0; i < 3; ++i) {
           const double u = r.Unit();
           if (u <= 0.1) {
             first += 1;
           } else if (u <= 0.2) {
             second += 1;
           }
         }
         return std::vector<double>{first * (1.0 / 3), second * (1.0 / 3)};
       }},
      {"multinomial list: N 0 draws nothing and scales nothing",
       "multinomial",
       {"a", "a"},
       {0.5, 0.5},
       {0, 0},
       {0, 0},
       {3, 3},
       {},
       [](ReferenceDraws&) {
         return std::vector<double>{0, 0};
       }},
      // Binomial counts of N trials, then divided by the category's total; a category of no successes stays 0.
      {"multinomial comparisons: counts over the category total",
       "multinomial",
       {},
       {},
       {},
       {},
       {},
       {{2000, "a", 1, 0.3, 0, 10, 0, d},
        {2000, "b", 1, 0.5, 0, 4, 0, d},
        {2000, "a", 2, 0.7, 0, 10, 10, d},
        {2000, "b", 2, 0, 0, 4, 0, d},
        {2001, "a", 1, 0.5, 0, 0, 0, d}},
       [](ReferenceDraws& r) {
         const double a1 = r.Binomial(0.3, 10);
         const double b1 = r.Binomial(0.5, 4);
         const double a2 = r.Binomial(0.7, 5);  // N = 1 / (1/10 + 1/10)
         const double a_total = a1 + a2;
         return std::vector<double>{a_total > 0 ? a1 / a_total : 0, b1 > 0 ? 1.0 : 0.0, a_total > 0 ? a2 / a_total : 0,
                                    0, 0};
       }},
      {"binomial list: counts of ceil(N) trials, not divided",
       "binomial",
       {"a", "b", "c", "d"},
       {0.3, 0, 0.6, 0.4},
       {10, 10, 2.2, 10},
       {0, 0, 0, 10},
       {},
       {},
       [](ReferenceDraws& r) {
         const double first = r.Binomial(0.3, 10);
         const double third = r.Binomial(0.6, 3);
         return std::vector<double>{first, 0, third, r.Binomial(0.4, 5)};
       }},
      {"binomial_approx list draws as binomial",
       "binomial_approx",
       {"a"},
       {0.3},
       {10},
       {0},
       {},
       {},
       [](ReferenceDraws& r) { return std::vector<double>{r.Binomial(0.3, 10)}; }},
      {"binomial comparisons: binomial(E, ceil N) / ceil N",
       "binomial",
       {},
       {},
       {},
       {},
       {},
       {{2000, "a", 1, 0.6, 0.1, 2.2, 0, d}, {2000, "a", 2, 0, 0.1, 10, 0, d}, {2000, "a", 3, 0.4, 0.1, 0, 0, d}},
       [](ReferenceDraws& r) {
         return std::vector<double>{r.Binomial(0.6, 3) / 3, 0, 0};
       }},
      {"binomial_approx comparisons draw as binomial",
       "binomial_approx",
       {},
       {},
       {},
       {},
       {},
       {{2000, "a", 1, 0.6, 0.1, 2.2, 0, d}},
       [](ReferenceDraws& r) { return std::vector<double>{r.Binomial(0.6, 3) / 3}; }},
      {"none list: the configured values stay",
       "none",
       {"a", "b"},
       {10, 20},
       {0.2, 0.2},
       {0, 0},
       {11, 19},
       {},
       [](ReferenceDraws&) {
         return std::vector<double>{11, 19};
       }},
      {"none comparisons: every observed value becomes 0",
       "none",
       {},
       {},
       {},
       {},
       {},
       {{2000, "a", 1, 0.6, 0.1, 2, 0, d}, {2001, "a", 1, 0.6, 0.3, 2, 0, d}},
       [](ReferenceDraws&) {
         return std::vector<double>{0, 0};
       }},
  };

  for (const SimulationCase& c : cases) {
    SCOPED_TRACE(c.name);
    utilities::RandomNumberGenerator& generator = utilities::RandomNumberGenerator::Instance();
    generator.Reset();
    ReferenceDraws reference;
    const std::vector<double> drawn = c.draws(reference);

    std::shared_ptr<Likelihood> likelihood = MakeLikelihood(c.kind);
    std::vector<double> simulated;
    if (c.rows.empty()) {
      std::vector<adouble> observed = Active(c.observed_before);
      likelihood->SimulateObserved(c.keys, observed, Active(c.expected), Active(c.error_values),
                                   Active(c.process_errors), d);
      simulated = testing::Plain(observed);
    } else {
      Likelihood::Comparisons comparisons = MakeComparisons(c.rows);
      likelihood->SimulateObserved(comparisons);
      simulated = testing::ObservedValues(comparisons);
    }

    ASSERT_EQ(drawn.size(), simulated.size());
    for (std::size_t i = 0; i < drawn.size(); ++i)
      EXPECT_NEAR(drawn[i], simulated[i], 1e-12 * std::max(1.0, std::fabs(drawn[i]))) << "value " << i;
    // The simulation took exactly the reference's words: the next word is the same in both.
    EXPECT_EQ(reference.Unit(), generator.uniform(0.0, 1.0));
  }
}

TEST_F(LikelihoodSimulationTest, ComparisonFormsWriteTheYearLineInDebugMode) {
  GlobalConfiguration::Instance()->set_global_value("debug", "true");
  const std::vector<ComparisonRow> rows = {{2000, "a", 1, 0.5, 0.5, 0.2, 0, 1e-3},
                                           {2003, "a", 1, 0.5, 0.5, 0.2, 0, 1e-3}};
  struct Case {
    const char* kind;
    const char* source;
  };
  const Case cases[] = {
      {"normal", "source/Likelihoods/Children/Normal"},
      {"lognormal", "source/Likelihoods/Children/LogNormal"},
      {"lognormal_with_q", "source/Likelihoods/Children/LogNormal"},
      {"multinomial", "source/Likelihoods/Children/Multinomial"},
      {"binomial", "source/Likelihoods/Children/Binomial"},
      {"binomial_approx", "source/Likelihoods/Children/BinomialApprox"},
      {"none", "source/Likelihoods/Children/Pseudo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Likelihood::Comparisons comparisons = MakeComparisons(rows);
    ::testing::internal::CaptureStdout();
    MakeLikelihood(c.kind)->SimulateObserved(comparisons);
    const std::string output = ::testing::internal::GetCapturedStdout();
    const std::string prefix = std::string("[I] ") + c.source + ":SimulateObserved:";
    const std::size_t first = output.find(prefix);
    ASSERT_NE(std::string::npos, first) << output;
    const std::size_t first_year = output.find(" = Simulating values for year: 2000\n", first);
    const std::size_t second_year = output.find(" = Simulating values for year: 2003\n", first_year);
    EXPECT_NE(std::string::npos, first_year) << output;
    EXPECT_NE(std::string::npos, second_year) << output;
  }
}

}  // namespace
}  // namespace korvel
