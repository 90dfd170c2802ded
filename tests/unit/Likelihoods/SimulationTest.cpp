// Simulated observed values of every kind, checked against draws made here from an independent MT19937 of the seed
// with the generator's formulas (binomial counts by the standard library's binomial distribution), and the words
// each simulation takes; and multinomial compositions against the multinomial distribution.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BinomialMoments.h"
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
  double LogNormal(double mean, double cv) { return LogNormalOfSigma(mean, std::sqrt(std::log(cv * cv + 1.0))); }
  double LogNormalOfSigma(double mean, double s) { return std::exp(Normal(std::log(mean) - (s * s) * 0.5, s)); }
  // Successes in ceil(trials) trials (at most 2^40), by the library's binomial distribution made afresh.
  double Binomial(double probability, double trials) {
    const auto whole_trials = static_cast<std::int64_t>(std::ceil(trials));
    return static_cast<double>(std::binomial_distribution<std::int64_t>(whole_trials, probability)(engine_));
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
      // cv^2 overflows, but ln(1 + cv^2) is 2 ln(1e200) = 400 ln 10 to every digit, so s is about 30.35. A mean of
      // 1e200 puts the log-scale mean at ln(1e200) - s^2 / 2 = 0, so the draw exp(s z) is not too small to compare.
      {"lognormal list: a cv whose square overflows",
       "lognormal",
       {"a"},
       {1e200},
       {1e200},
       {0},
       {1},
       {},
       [](ReferenceDraws& r) {
         return std::vector<double>{r.LogNormalOfSigma(1e200, std::sqrt(400.0 * std::log(10.0)))};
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
      // A multinomial sample is drawn cell by cell: each cell's count is binomial over the trials the cells before
      // left, with its share of the probability they left. Group a: entry 0 binomial(10, 0.25), entry 1 (0.75 of
      // the 0.75 left) the rest, with no word. Group b: entry 2 all 10, with no word.
      {"multinomial list: counts by key, times 1 / ceil(N)",
       "multinomial",
       {"a", "a", "b"},
       {0.25, 0.75, 1.0},
       {10, 10, 10},
       {0, 0, 0},
       {5, 5, 5},
       {},
       [](ReferenceDraws& r) {
         const double first = r.Binomial(0.25, 10);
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
         const double first = r.Binomial(0.5, 2);
         const double again = r.Binomial(0.5, 2);
         return std::vector<double>{(first + again) * 0.5, 2 * 0.5, (4 - first - again) * 0.5};
       }},
      // N 2.2: 3 trials, scaled by 1/3; the expected values sum to 0.2, so what they leave of 1 falls nowhere.
      {"multinomial list: draws beyond the expected total count nowhere",
       "multinomial",
       {"a", "a"},
       {0.1, 0.1},
       {2.2, 2.2},
       {0, 0},
       {0, 0},
       {},
       [](ReferenceDraws& r) {
         const double first = r.Binomial(0.1, 3);
         const double second = r.Binomial(0.1 / (1.0 - 0.1), 3 - first);
         return std::vector<double>{first * (1.0 / 3), second * (1.0 / 3)};
       }},
      // Expected values past a running total of 1: the cell that reaches 1 takes every trial left.
      {"multinomial list: a cell past a total of 1 gets nothing",
       "multinomial",
       {"a", "a", "a"},
       {0.75, 0.5, 0.5},
       {4, 4, 4},
       {0, 0, 0},
       {0, 0, 0},
       {},
       [](ReferenceDraws& r) {
         const double first = r.Binomial(0.75, 4);
         return std::vector<double>{first / 4, (4 - first) / 4, 0};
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
      // One sample per category of the year, of ceil(N) fish with N from the category's first comparison (a2's
      // own N of 5 is not used), over its expected values as weights: a1 binomial(10, 0.3 / 1.0), a2 the rest; b1,
      // the only cell of b that can hold fish, all 4 with no word; a category of N 0 stays 0.
      {"multinomial comparisons: one sample per category, counts over ceil(N)",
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
         const double a1 = r.Binomial(0.3 / (0.3 + 0.7), 10);
         return std::vector<double>{a1 / 10, 1.0, (10 - a1) / 10, 0, 0};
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

// The comparisons of one year: two category collections over ages 1 to 6, with expected proportions that sum to 1
// over both (as a proportions-at-age observation hands them over) and one error value per collection.
std::vector<ComparisonRow> YearOfTwoCollections(unsigned year, double male_n, double female_n) {
  const double weights[] = {1, 4, 9, 7, 3, 1, 2, 6, 8, 5, 3, 1};
  std::vector<ComparisonRow> rows;
  for (int k = 0; k < 12; ++k) {
    rows.push_back(
        {year, k < 6 ? "male" : "female", k % 6 + 1, weights[k] / 50.0, 0.1, k < 6 ? male_n : female_n, 0, 1e-11});
  }
  return rows;
}

TEST_F(LikelihoodSimulationTest, AMultinomialCompositionsCountsSumToTheWholeSampleSizeInEveryYear) {
  // Sample sizes of every size: 2.2 makes 3 fish, 1e15 + 0.5 makes 1e15 + 1.
  std::vector<ComparisonRow> rows;
  const double sizes[][2] = {{2.2, 50}, {1e6 + 0.5, 1}, {1e15 + 0.5, 7}, {13, 1e16}};
  for (unsigned y = 0; y < 4; ++y) {
    for (const ComparisonRow& row : YearOfTwoCollections(2000 + y, sizes[y][0], sizes[y][1])) rows.push_back(row);
  }
  Likelihood::Comparisons comparisons = MakeComparisons(rows);
  utilities::RandomNumberGenerator::Instance().Reset();
  MakeLikelihood("multinomial")->SimulateObserved(comparisons);

  for (unsigned y = 0; y < 4; ++y) {
    for (int c = 0; c < 2; ++c) {
      SCOPED_TRACE("year " + std::to_string(2000 + y) + ", collection " + std::to_string(c));
      const double fish = std::ceil(sizes[y][c]);
      long long total = 0;
      for (int k = 0; k < 6; ++k) {
        const double count = comparisons.at(2000 + y)[6 * c + k].observed.value() * fish;
        // Below 2^53 a count divided by the fish and multiplied back is the count itself.
        if (fish < 9007199254740992.0) {
          EXPECT_NEAR(std::round(count), count, 1e-6 * std::max(1.0, count));
        }
        total += std::llround(count);
      }
      EXPECT_EQ(static_cast<long long>(fish), total);
    }
  }
}

TEST_F(LikelihoodSimulationTest, MultinomialCompositionsHaveTheMultinomialsMeansVariancesAndCovariances) {
  // 2000 compositions of one year: male, 50 fish over its six ages, and female, 20 fish over its own, each with the
  // proportions of its expected values within the collection. Each cell's count of a multinomial sample is
  // binomial with that proportion; independent binomials divided by their total would have smaller variances.
  // Two cells of one collection share its fish, so their counts covary as -N p q (-5.04 for the male ages 3 and 4,
  // some 19 standard errors from 0); the two collections are separate samples, whose counts do not covary.
  utilities::RandomNumberGenerator::Instance().Reset();
  std::shared_ptr<Likelihood> likelihood = MakeLikelihood("multinomial");
  const std::vector<ComparisonRow> rows = YearOfTwoCollections(2000, 50, 20);
  const int compositions = 2000;
  std::vector<std::vector<double>> counts(rows.size(), std::vector<double>(compositions));
  for (int i = 0; i < compositions; ++i) {
    Likelihood::Comparisons comparisons = MakeComparisons(rows);
    likelihood->SimulateObserved(comparisons);
    for (std::size_t k = 0; k < rows.size(); ++k)
      counts[k][i] = comparisons.at(2000)[k].observed.value() * rows[k].error_value;
  }
  // The collections' weights add up to 25 and 25.
  auto proportion = [&](std::size_t k) { return rows[k].expected * 50.0 / 25.0; };
  for (std::size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE(rows[k].category + " at age " + std::to_string(rows[k].age));
    testing::ExpectBinomialMoments(counts[k], rows[k].error_value, proportion(k));
    for (std::size_t l = k + 1; l < rows.size(); ++l) {
      SCOPED_TRACE("and " + rows[l].category + " at age " + std::to_string(rows[l].age));
      const double n = rows[k].error_value;
      if (rows[l].category == rows[k].category) {
        testing::ExpectMultinomialCovariance(counts[k], counts[l], n, proportion(k), proportion(l));
      } else {
        const double m = rows[l].error_value;
        const double variance_k = n * proportion(k) * (1.0 - proportion(k));
        const double variance_l = m * proportion(l) * (1.0 - proportion(l));
        testing::ExpectCovariance(counts[k], counts[l], 0.0, variance_k * variance_l);
      }
    }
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
