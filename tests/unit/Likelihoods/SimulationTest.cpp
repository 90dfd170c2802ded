// Simulated observed values of every kind, checked against draws made here from an independent MT19937 of the seed
// with the generator's formulas (binomial counts by the standard library's binomial distribution), and the words
// each simulation takes; and multinomial compositions against the multinomial distribution.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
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
  // A normal draw, drawn again while it is not above 0.
  double PositiveNormal(double mean, double sigma) {
    double value = Normal(mean, sigma);
    while (!(value > 0.0)) {
      ++redraws;
      value = Normal(mean, sigma);
    }
    return value;
  }
  // How often PositiveNormal drew again.
  unsigned redraws = 0;
  // s = sqrt(ln(cv^2 + 1)); exp of a normal draw with mean ln(mean) - s^2 / 2 and sd s.
  double LogNormal(double mean, double cv) { return LogNormalOfSigma(mean, std::sqrt(std::log(cv * cv + 1.0))); }
  double LogNormalOfSigma(double mean, double s) { return std::exp(Normal(std::log(mean) - (s * s) * 0.5, s)); }
  // Successes in ceil(trials) trials (at most 2^40), by the library's binomial distribution made afresh.
  double Binomial(double probability, double trials) {
    const auto whole_trials = static_cast<std::int64_t>(std::ceil(trials));
    // No trials take no word.
    if (whole_trials <= 0) return 0.0;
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
      // With E 1 and cv 3 a draw is 0 or below more than a third of the time: of the three such entries, the
      // seed's draws for one at least are drawn again.
      {"normal list: normal(E, E cv) drawn again until above 0; delta for E 0 or cv 0, with no draw",
       "normal",
       {"a", "b", "c", "d", "e", "f", "g"},
       {10, 0, 5, 8, 1, 1, 1},
       {0.2, 0.2, 0, 0.3, 3, 3, 3},
       {0, 0, 0, 0.4, 0, 0, 0},
       {1, 2, 3, 4, 5, 6, 7},
       {},
       [d](ReferenceDraws& r) {
         const double a = r.PositiveNormal(10, 2);
         const double e = r.PositiveNormal(8, 8 * 0.5);
         const std::vector<double> values = {
             a, d, d, e, r.PositiveNormal(1, 3), r.PositiveNormal(1, 3), r.PositiveNormal(1, 3)};
         EXPECT_GT(r.redraws, 0u) << "no draw was drawn again";
         return values;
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
       [d](ReferenceDraws& r) {
         const double first = r.PositiveNormal(10, 10 * 0.5);
         return std::vector<double>{first, d, r.PositiveNormal(5, 0.5)};
       }},
      {"lognormal list: lognormal(E, cv); delta for E <= 0",
       "lognormal",
       {"a", "b"},
       {10, -1},
       {0.3, 0.3},
       {0, 0},
       {1, 1},
       {},
       [d](ReferenceDraws& r) {
         return std::vector<double>{r.LogNormal(10, 0.3), d};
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
      // A year's categories together sum to 1, as its expected values do. b's E 0 holds its delta; 2001's a holds
      // two deltas (E 0, and cv 0).
      {"lognormal comparisons: each year sums to 1 over every category",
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
         const double total = a1 + d + a2 + b2;
         return std::vector<double>{a1 / total, d / total, a2 / total, b2 / total, 0.5, 0.5};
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
      // One sample per year over every cell of every category, of ceil(N) fish with N from the year's first
      // comparison (b's N of 4 and a2's own N of 5 are not used), over the expected values as weights (here adding
      // up to 1.5): a1 binomial(10, 0.3 / 1.5), b1 binomial over the fish left with 0.5 of the 1.2 left, a2, the
      // last cell that can hold fish, the rest with no word. A year of N 0 stays 0. A year whose cells all expect
      // 0 is drawn evenly: c1 binomial(3, 1/3), c2 binomial over those left with 1/2, c3 the rest.
      {"multinomial comparisons: one sample per year over every category, counts over ceil(N)",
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
        {2001, "a", 1, 0.5, 0, 0, 0, d},
        {2002, "c", 1, 0, 0, 3, 0, d},
        {2002, "d", 1, 0, 0, 3, 0, d},
        {2002, "d", 2, 0, 0, 3, 0, d}},
       [](ReferenceDraws& r) {
         const double a1 = r.Binomial(0.3 / 1.5, 10);
         const double b1 = r.Binomial(0.5 / 1.2, 10 - a1);
         const double c1 = r.Binomial(1.0 / 3, 3);
         const double c2 = r.Binomial(1.0 / 2, 3 - c1);
         return std::vector<double>{a1 / 10, b1 / 10, (10 - a1 - b1) / 10, 0, 0, c1 / 3, c2 / 3, (3 - c1 - c2) / 3};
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

// An observed index must be above 0, so the normal draws of 20000 entries with E 1 and cv 1 follow the normal
// truncated at 0 (0 lies one standard deviation below the mean). With lambda = phi(1) / Phi(1) = 0.287600 its mean
// is 1 + lambda = 1.287600 and its variance 1 - lambda - lambda^2 = 0.629686, so the mean's Monte Carlo error is
// sqrt(0.629686 / 20000) = 0.0056; the share at or below 1 is (Phi(0) - Phi(-1)) / Phi(1) = 0.405713, with the
// error sqrt(p (1 - p) / 20000) = 0.0035. Draws of 0 or below written as they fall would have the mean 1, and
// draws raised to a floor near 0 the mean E[max(X, 0)] = Phi(1) + phi(1) = 1.0833, both some 40 errors away.
// The entries are drawn a hundred at a time, the stream going on from batch to batch: the differentiation
// library's store of live values never shrinks, and one grown for the 60000 adoubles of all the entries at once
// would make every sweep of every later tape in the process allocate and clear all of it.
TEST_F(LikelihoodSimulationTest, NormalDrawsFollowTheNormalTruncatedAtZero) {
  const std::size_t count = 20000;
  const std::size_t batch = 100;
  utilities::RandomNumberGenerator::Instance().Reset();
  const std::shared_ptr<Likelihood> likelihood = MakeLikelihood("normal");
  const std::vector<std::string> keys(batch, "a");
  const std::vector<adouble> ones(batch, adouble(1.0));
  const std::vector<adouble> zeros(batch, adouble(0.0));
  std::vector<adouble> observed;
  double sum = 0.0;
  double at_most_one = 0.0;
  double smallest = std::numeric_limits<double>::infinity();
  for (std::size_t drawn = 0; drawn < count; drawn += batch) {
    likelihood->SimulateObserved(keys, observed, ones, ones, zeros, 1e-10);
    ASSERT_EQ(batch, observed.size());
    for (const adouble& value : observed) {
      sum += value.value();
      at_most_one += value.value() <= 1.0 ? 1.0 : 0.0;
      smallest = std::min(smallest, value.value());
    }
  }
  EXPECT_GT(smallest, 0.0);
  EXPECT_NEAR(1.287600, sum / count, 4 * 0.0056);
  EXPECT_NEAR(0.405713, at_most_one / count, 4 * 0.0035);
}

// The comparisons of one year: two category collections over ages 1 to 6, with expected proportions that sum to 1
// over both (as a proportions-at-age observation hands them over: the male share is 35 / 50 = 0.7, and the female
// age 6 expects no fish) and one error value per collection.
const double kCellWeights[] = {2, 6, 12, 9, 4, 2, 1, 3, 5, 4, 2, 0};
std::vector<ComparisonRow> YearOfTwoCollections(unsigned year, double male_n, double female_n) {
  std::vector<ComparisonRow> rows;
  for (int k = 0; k < 12; ++k) {
    rows.push_back(
        {year, k < 6 ? "male" : "female", k % 6 + 1, kCellWeights[k] / 50.0, 0.1, k < 6 ? male_n : female_n, 0, 1e-11});
  }
  return rows;
}

// The sample of a year is the whole of ceil(N) fish, N the year's first comparison's (the male one), whatever the
// other collection's error value.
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
    SCOPED_TRACE("year " + std::to_string(2000 + y));
    const double fish = std::ceil(sizes[y][0]);
    long long total = 0;
    for (int k = 0; k < 12; ++k) {
      const double count = comparisons.at(2000 + y)[k].observed.value() * fish;
      // Below 2^53 a count divided by the fish and multiplied back is the count itself.
      if (fish < 9007199254740992.0) {
        EXPECT_NEAR(std::round(count), count, 1e-6 * std::max(1.0, count));
      }
      total += std::llround(count);
    }
    EXPECT_EQ(static_cast<long long>(fish), total);
  }
}

TEST_F(LikelihoodSimulationTest, MultinomialCompositionsHaveTheMultinomialsMeansVariancesAndCovariances) {
  // 2000 compositions of one year: one sample of 50 fish over the twelve cells of both collections, with the
  // expected proportions. Each cell's count is binomial with its proportion, and so is the male total, with 0.7.
  // Every two cells share the sample's fish, so their counts covary as -N p q, across the collections too (-1.2
  // for the male age 3 and the female age 3, some 8 standard errors from 0). A sample of each collection on its
  // own would hold 25 males in every composition (variance 0, not 10.5), and its cells of different collections
  // would not covary.
  utilities::RandomNumberGenerator::Instance().Reset();
  std::shared_ptr<Likelihood> likelihood = MakeLikelihood("multinomial");
  const std::vector<ComparisonRow> rows = YearOfTwoCollections(2000, 50, 20);
  const double n = 50;
  const int compositions = 2000;
  std::vector<std::vector<double>> counts(rows.size(), std::vector<double>(compositions));
  std::vector<double> males(compositions, 0.0);
  for (int i = 0; i < compositions; ++i) {
    Likelihood::Comparisons comparisons = MakeComparisons(rows);
    likelihood->SimulateObserved(comparisons);
    for (std::size_t k = 0; k < rows.size(); ++k) {
      counts[k][i] = comparisons.at(2000)[k].observed.value() * n;
      if (rows[k].category == "male") males[i] += counts[k][i];
    }
  }
  testing::ExpectBinomialMoments(males, n, 0.7);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE(rows[k].category + " at age " + std::to_string(rows[k].age));
    testing::ExpectBinomialMoments(counts[k], n, rows[k].expected);
    for (std::size_t l = k + 1; l < rows.size(); ++l) {
      SCOPED_TRACE("and " + rows[l].category + " at age " + std::to_string(rows[l].age));
      testing::ExpectMultinomialCovariance(counts[k], counts[l], n, rows[k].expected, rows[l].expected);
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
