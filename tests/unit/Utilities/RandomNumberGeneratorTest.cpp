// Checks the generator's engine against the published MT19937 and each draw's formula and word count.
#include "Utilities/RandomNumberGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "BinomialMoments.h"
#include "GlobalConfiguration/GlobalConfiguration.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace utilities {
namespace {

constexpr double kTwoToMinus32 = 2.3283064365386963e-10;
constexpr double kTwoPi = 6.283185307179586;

class RandomNumberGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_seed_ = GlobalConfiguration::Instance()->global_value("random_number_seed"); }
  void TearDown() override { GlobalConfiguration::Instance()->set_global_value("random_number_seed", saved_seed_); }

  // Seeds the generator through the configuration value, as the program does.
  RandomNumberGenerator& Seeded(const std::string& seed) {
    GlobalConfiguration::Instance()->set_global_value("random_number_seed", seed);
    RandomNumberGenerator& generator = RandomNumberGenerator::Instance();
    generator.Reset();
    return generator;
  }

  // uniform(0, 1) is y * 2^-32 exactly, so it hands back the next engine word.
  static std::uint32_t NextWord(RandomNumberGenerator& generator) {
    return static_cast<std::uint32_t>(generator.uniform(0.0, 1.0) * 4294967296.0);
  }

  // The first count words of an independent engine seeded the same way.
  static std::vector<std::uint32_t> ReferenceWords(std::uint32_t seed, std::size_t count) {
    std::mt19937 reference(seed);
    std::vector<std::uint32_t> words(count);
    for (auto& word : words) word = reference();
    return words;
  }

  static double Unit(std::uint32_t word) { return static_cast<double>(word) * kTwoToMinus32; }
  static double StandardNormal(std::uint32_t first, std::uint32_t second) {
    return std::cos(kTwoPi * Unit(first)) * std::sqrt(-2.0 * std::log(1.0 - Unit(second)));
  }

 private:
  std::string saved_seed_;
};

TEST_F(RandomNumberGeneratorTest, EngineMatchesPublishedCheckValue) {
  RandomNumberGenerator& generator = Seeded("5489");
  // The published MT19937 reference: first output 3499211612, 10000th output 4123659995.
  EXPECT_EQ(3499211612u, NextWord(generator));
  for (int i = 2; i < 10000; ++i) NextWord(generator);
  EXPECT_EQ(4123659995u, NextWord(generator));
}

TEST_F(RandomNumberGeneratorTest, ConfiguredSeedDecidesTheWords) {
  struct Case {
    std::string configured;
    std::uint32_t engine_seed;
  };
  // -1 keeps its two's complement bits. 1300 words span two regenerations of the state.
  for (const Case& c : {Case{"123", 123u}, Case{"-1", 4294967295u}, Case{"0", 0u}, Case{"5489", 5489u}}) {
    SCOPED_TRACE("seed " + c.configured);
    RandomNumberGenerator& generator = Seeded(c.configured);
    const std::vector<std::uint32_t> expected = ReferenceWords(c.engine_seed, 1300);
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(expected[i], NextWord(generator)) << "word " << i;
  }
}

TEST_F(RandomNumberGeneratorTest, DrawsFollowTheirFormulasWordByWord) {
  RandomNumberGenerator& generator = Seeded("123");
  const std::vector<std::uint32_t> w = ReferenceWords(123u, 20);

  EXPECT_DOUBLE_EQ(Unit(w[0]) * (7.5 - 2.5) + 2.5, generator.uniform(2.5, 7.5));
  EXPECT_DOUBLE_EQ(StandardNormal(w[1], w[2]) * 2.0 + 10.0, generator.normal(10.0, 2.0));

  // lognormal(5, 0.3): sd s = sqrt(ln(1.09)), log-scale mean ln(5) - s^2 / 2.
  const double s = std::sqrt(std::log(1.09));
  EXPECT_DOUBLE_EQ(std::exp(StandardNormal(w[3], w[4]) * s + (std::log(5.0) - s * s / 2.0)),
                   generator.lognormal(5.0, 0.3));

  double sum_of_squares = 0.0;
  for (int i = 5; i < 11; i += 2) sum_of_squares += std::pow(StandardNormal(w[i], w[i + 1]), 2);
  EXPECT_DOUBLE_EQ(sum_of_squares, generator.chi_squared(3));

  EXPECT_EQ(w[11], NextWord(generator));
}

TEST_F(RandomNumberGeneratorTest, BinomialIsTheLibrarysDrawOfTheWholeTrials) {
  // Up to 2^40 trials the draw is the standard library's binomial distribution of ceiling(trials), made afresh on
  // the engine, so an independent engine of the same seed gives the same counts and then the same next word.
  RandomNumberGenerator& generator = Seeded("123");
  std::mt19937 reference(123u);
  struct Case {
    double probability;
    double trials;
    std::int64_t whole_trials;
  };
  for (const Case& c : {Case{0.3, 2.5, 3}, Case{0.3, 50, 50}, Case{0.01, 1e8, 100000000}, Case{0.7, 1e6 + 0.1, 1000001},
                        Case{1e-9, 1e12, 1000000000000}}) {
    SCOPED_TRACE(c.trials);
    const double drawn = generator.binomial(c.probability, c.trials);
    EXPECT_EQ(static_cast<double>(std::binomial_distribution<std::int64_t>(c.whole_trials, c.probability)(reference)),
              drawn);
  }
  EXPECT_EQ(reference(), NextWord(generator));
}

TEST_F(RandomNumberGeneratorTest, BinomialHasTheBinomialsMomentsWhateverTheTrials) {
  struct Case {
    double probability;
    double trials;
  };
  RandomNumberGenerator& generator = Seeded("123");
  for (const Case& c : {Case{0.3, 50}, Case{0.01, 1e8}, Case{0.3, 1e16}, Case{0.999, 1e16}, Case{1e-13, 1e16},
                        Case{0.5, 1e17}, Case{1e-15, 1e17}}) {
    SCOPED_TRACE(std::to_string(c.probability) + " of " + std::to_string(c.trials));
    std::vector<double> draws(2000);
    for (double& x : draws) x = generator.binomial(c.probability, c.trials);
    testing::ExpectBinomialMoments(draws, c.trials, c.probability);
  }
}

TEST_F(RandomNumberGeneratorTest, BinomialOfManyTrialsAndFewSuccessesHasThePoissonsDistribution) {
  // binomial(1e16, 1e-13) is Poisson with mean 1000 to within 1e-13 in every probability. The library's draw
  // alone is far from it there (its distribution function misses by 0.3), which halving the trials first mends.
  RandomNumberGenerator& generator = Seeded("123");
  const int m = 2000;
  std::vector<double> draws(m);
  for (double& x : draws) x = generator.binomial(1e-13, 1e16);
  std::sort(draws.begin(), draws.end());
  const double mean = 1000.0;
  double poisson = 0.0;
  double largest_gap = 0.0;
  std::size_t below = 0;
  for (int k = 0; k <= 1300; ++k) {
    poisson += std::exp(-mean + k * std::log(mean) - std::lgamma(k + 1.0));
    while (below < draws.size() && draws[below] <= k) ++below;
    largest_gap = std::max(largest_gap, std::fabs(poisson - static_cast<double>(below) / m));
  }
  // The Kolmogorov-Smirnov distance of 2000 draws exceeds 1.63 / sqrt(2000) = 0.036 with chance 1%.
  EXPECT_LT(largest_gap, 0.036);
}

TEST_F(RandomNumberGeneratorTest, EachDrawUsesItsNumberOfWords) {
  struct Case {
    std::string name;
    std::function<void(RandomNumberGenerator&)> draw;
    std::size_t words;
  };
  const std::vector<Case> cases = {
      {"uniform(0, 1)", [](RandomNumberGenerator& g) { g.uniform(0.0, 1.0); }, 1},
      {"normal(0, 1)", [](RandomNumberGenerator& g) { g.normal(0.0, 1.0); }, 2},
      {"normal twice keeps no spare",
       [](RandomNumberGenerator& g) {
         g.normal(0.0, 1.0);
         g.normal(0.0, 1.0);
       },
       4},
      {"lognormal(1, 0.2)", [](RandomNumberGenerator& g) { g.lognormal(1.0, 0.2); }, 2},
      {"binomial(0.3, 0)", [](RandomNumberGenerator& g) { EXPECT_EQ(0.0, g.binomial(0.3, 0.0)); }, 0},
      {"binomial(0.3, -2)", [](RandomNumberGenerator& g) { EXPECT_EQ(0.0, g.binomial(0.3, -2.0)); }, 0},
      {"binomial(0, 5)", [](RandomNumberGenerator& g) { EXPECT_EQ(0.0, g.binomial(0.0, 5.0)); }, 0},
      {"binomial(1, 4.5)", [](RandomNumberGenerator& g) { EXPECT_EQ(5.0, g.binomial(1.0, 4.5)); }, 0},
      {"chi_squared(0)", [](RandomNumberGenerator& g) { EXPECT_EQ(0.0, g.chi_squared(0)); }, 0},
      {"chi_squared(3)", [](RandomNumberGenerator& g) { g.chi_squared(3); }, 6},
  };
  const std::vector<std::uint32_t> w = ReferenceWords(123u, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RandomNumberGenerator& generator = Seeded("123");
    c.draw(generator);
    EXPECT_EQ(w[c.words], NextWord(generator));
  }
}

TEST_F(RandomNumberGeneratorTest, BinomialCountsTrialsAtTheProbabilityEdges) {
  EXPECT_EQ(4.0, Seeded("123").binomial(1.0, 4.0));
  EXPECT_EQ(4.0, Seeded("123").binomial(1.5, 4.0));
  EXPECT_EQ(0.0, Seeded("123").binomial(0.0, 4.0));
  EXPECT_EQ(0.0, Seeded("123").binomial(-0.5, 4.0));
  EXPECT_EQ(1e17, Seeded("123").binomial(1.0, 1e17));
}

TEST_F(RandomNumberGeneratorTest, AMultinomialSampleIsConditionalBinomialsOverWhatTheCellsBeforeLeft) {
  // Cells 0.2, 0.3 and 0.5 of 100 trials: the first binomial(100, 0.2), the second binomial of what is left with
  // 0.3 / 0.8 of it, the last all the rest; a cell of probability 0 takes nothing and no word.
  RandomNumberGenerator& generator = Seeded("123");
  std::mt19937 reference(123u);
  RandomNumberGenerator::Multinomial draw(generator, 100, 1.0);
  const std::int64_t first = draw.Next(0.2);
  EXPECT_EQ(std::binomial_distribution<std::int64_t>(100, 0.2)(reference), first);
  EXPECT_EQ(0, draw.Next(0.0));
  const std::int64_t second = draw.Next(0.3);
  EXPECT_EQ(std::binomial_distribution<std::int64_t>(100 - first, 0.3 / 0.8)(reference), second);
  EXPECT_EQ(100 - first - second, draw.Rest());
  EXPECT_EQ(0, draw.Rest());
  EXPECT_EQ(reference(), NextWord(generator));

  // Probabilities on the scale of a total of 4: a cell that reaches what is left takes every trial left, with no
  // word, and what the cells leave of the total falls in no cell.
  Seeded("123");
  reference.seed(123u);
  RandomNumberGenerator::Multinomial weighted(generator, 10, 4.0);
  const std::int64_t one = weighted.Next(1.0);
  EXPECT_EQ(std::binomial_distribution<std::int64_t>(10, 0.25)(reference), one);
  EXPECT_EQ(10 - one, weighted.Next(3.0));
  EXPECT_EQ(0, weighted.Next(1.0));
  EXPECT_EQ(reference(), NextWord(generator));

  RandomNumberGenerator::Multinomial none(generator, 0, 1.0);
  EXPECT_EQ(0, none.Next(0.5));
  EXPECT_EQ(0, none.Rest());
}

// A multinomial sample of 1e16 fish costs about what one of 1e4 fish does, within a generous factor: drawn fish by
// fish it would cost 1e12 times as much and never end. Timed on the thread's own processor clock, the smaller of
// interleaved repeats, so that the load of the machine enters neither side.
TEST_F(RandomNumberGeneratorTest, AMultinomialSampleOfManyTrialsCostsAboutWhatOneOfFewDoes) {
  RandomNumberGenerator& generator = Seeded("123");
  auto thread_seconds = [] {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
  };
  auto cost = [&](std::int64_t trials) {
    const double start = thread_seconds();
    for (int sample = 0; sample < 2000; ++sample) {
      RandomNumberGenerator::Multinomial draw(generator, trials, 15.0);
      draw.Next(8.0);
      draw.Next(4.0);
      draw.Next(2.0);
      draw.Rest();
    }
    return thread_seconds() - start;
  };
  double few = std::numeric_limits<double>::infinity();
  double many = std::numeric_limits<double>::infinity();
  for (int repeat = 0; repeat < 5; ++repeat) {
    few = std::min(few, cost(10000));
    many = std::min(many, cost(10000000000000000));
  }
  EXPECT_LT(many, 20.0 * few) << "1e16 trials: " << many << " s, 1e4 trials: " << few << " s";
}

// sqrt(ln(1 + cv^2)) on both sides of the cv whose square overflows (about 1.34e154): ln(1 + 1e308) is
// 308 ln 10 and ln(1 + 1e400) is 400 ln 10, since the 1 is lost to rounding in both.
TEST(LognormalSigmaTest, FiniteForEveryFiniteCv) {
  const std::vector<std::pair<double, double>> cases = {{0.3, std::sqrt(std::log(1.09))},
                                                        {1e154, std::sqrt(308.0 * std::log(10.0))},
                                                        {1e200, std::sqrt(400.0 * std::log(10.0))},
                                                        {-1e200, std::sqrt(400.0 * std::log(10.0))}};
  for (const auto& c : cases)
    EXPECT_NEAR(c.second, RandomNumberGenerator::LognormalSigma(c.first), 1e-14 * c.second) << c.first;
}

TEST_F(RandomNumberGeneratorTest, UniformRedrawsWhenRoundingReachesMax) {
  // On [1, 1 + 2^-52] the sum u * 2^-52 + 1 rounds to max when u > 0.5 (u = 0.5 ties to even, i.e.
  // to 1), so a draw takes words until one is at most 2^31 and the result is always exactly 1.
  const double min = 1.0;
  const double max = std::nextafter(1.0, 2.0);
  const std::vector<std::uint32_t> w = ReferenceWords(123u, 400);
  RandomNumberGenerator& generator = Seeded("123");
  std::size_t next = 0;
  for (int draw = 0; draw < 100; ++draw) {
    while (w[next] > 2147483648u) ++next;  // the words the generator must throw away
    ++next;
    EXPECT_EQ(min, generator.uniform(min, max));
  }
  ASSERT_LT(next, w.size());
  EXPECT_EQ(w[next], NextWord(generator));
}

TEST_F(RandomNumberGeneratorTest, BrokenPreconditionsAreCodingErrors) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<std::pair<std::string, std::function<void(RandomNumberGenerator&)>>> cases = {
      {"uniform min > max", [](RandomNumberGenerator& g) { g.uniform(2.0, 1.0); }},
      // Equal or unbounded ranges would never give a value below max.
      {"uniform min = max", [](RandomNumberGenerator& g) { g.uniform(1.0, 1.0); }},
      {"uniform infinite max", [inf](RandomNumberGenerator& g) { g.uniform(0.0, inf); }},
      {"uniform width overflows", [](RandomNumberGenerator& g) { g.uniform(-DBL_MAX, DBL_MAX); }},
      {"uniform NaN min", [nan](RandomNumberGenerator& g) { g.uniform(nan, 1.0); }},
      {"normal negative sigma", [](RandomNumberGenerator& g) { g.normal(0.0, -0.1); }},
      {"normal NaN sigma", [nan](RandomNumberGenerator& g) { g.normal(0.0, nan); }},
      {"normal infinite sigma", [inf](RandomNumberGenerator& g) { g.normal(0.0, inf); }},
      {"lognormal NaN cv", [nan](RandomNumberGenerator& g) { g.lognormal(1.0, nan); }},
      {"lognormal negative mean", [](RandomNumberGenerator& g) { g.lognormal(-1.0, 0.2); }},
      {"chi_squared negative", [](RandomNumberGenerator& g) { g.chi_squared(-1); }},
      {"binomial NaN probability", [nan](RandomNumberGenerator& g) { g.binomial(nan, 10.0); }},
      {"binomial NaN trials", [nan](RandomNumberGenerator& g) { g.binomial(0.5, nan); }},
      {"binomial beyond the most trials", [](RandomNumberGenerator& g) { g.binomial(0.5, 1.0000001e17); }},
      {"multinomial beyond the most trials",
       [](RandomNumberGenerator& g) {
         RandomNumberGenerator::Multinomial(g, RandomNumberGenerator::kMaxTrials + 1, 1.0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    RandomNumberGenerator& generator = Seeded("123");
    try {
      c.second(generator);
      ADD_FAILURE() << "no error";
    } catch (const FatalError& error) {
      EXPECT_NE(std::string::npos, error.block().find("A coding error has been encountered"));
    }
  }
}

}  // namespace
}  // namespace utilities
}  // namespace korvel
