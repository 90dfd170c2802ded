// The sampler's set-up: the checks of its block, which estimates it moves and its default step size, the
// adjustment of the minimiser's covariance matrix and its factorisation, the step-size adaptation and the
// Metropolis rule.
#include "MCMC/MCMC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "MCMC/MCMCFixture.h"

namespace korvel {
namespace {

using Rows = std::vector<std::vector<double>>;
using testing::MCMCAccess;

// Each case builds its own model and sampler through the fixture; this class adds only a matrix
// comparison that reports the first wrong element by row and column.
class MCMCTest : public testing::MCMCFixture {
 protected:
  // Compares element by element with a tolerance of 1e-12 relative plus 1e-15 absolute, so an
  // expected exact zero still allows rounding noise of 1e-15. The sizes are checked with ASSERT
  // first so that no element is read out of range; a mismatch returns from this helper, while the
  // test goes on.
  static void ExpectMatrix(const Rows& expected, const MCMC::Matrix& actual) {
    ASSERT_EQ(expected.size(), actual.size1());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      // Each expected row is held to the matrix's column count, so a ragged expected table fails
      // here instead of being read past its end.
      ASSERT_EQ(expected[i].size(), actual.size2());
      for (std::size_t j = 0; j < expected[i].size(); ++j)
        EXPECT_NEAR(expected[i][j], actual(i, j), 1e-12 * std::fabs(expected[i][j]) + 1e-15)
            << "row " << i << ", column " << j;
    }
  }
};

// "@mcmc" is line 1 of mcmc.txt, so the first keyword of a case is line 2.
TEST_F(MCMCTest, EachCheckOfTheBlockStopsTheRunWithItsMessage) {
  // Each case pairs the keyword lines of the block with the whole fatal message that Validate must
  // raise for them.
  struct Case {
    Lines lines;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"length 0"}, "At line 2 of file mcmc.txt: length(0) cannot be less than or equal to 0"},
      // A mistyped length would run for days; 4294967295 fits the field.
      {{"length 100000001"}, "At line 2 of file mcmc.txt: length(100000001) cannot be greater than 100000000"},
      {{"length 5", "adapt_stepsize_at 1 0"}, "At line 3 of file mcmc.txt: adapt_stepsize_at(0) cannot be less than 1"},
      {{"length 5", "adapt_stepsize_at 6"},
       "At line 3 of file mcmc.txt: adapt_stepsize_at(6) cannot be greater than length(5)"},
      {{"length 5", "covariance_adjustment_method Covariance"},
       "At line 3 of file mcmc.txt: covariance_adjustment_method(Covariance) is not supported. Currently supported "
       "values are correlation, covariance and none"},
      {{"length 5", "proposal_distribution Normal"},
       "At line 3 of file mcmc.txt: proposal_distribution(Normal) is not supported. Currently supported values are t "
       "and normal"},
      {{"length 5", "max_correlation 0"},
       "At line 3 of file mcmc.txt: max_correlation(0) must be between 0.0 (not inclusive) and 1.0 (inclusive)"},
      {{"length 5", "max_correlation 1.01"},
       "At line 3 of file mcmc.txt: max_correlation(1.01) must be between 0.0 (not inclusive) and 1.0 "
       "(inclusive)"},
      {{"length 5", "df 0"}, "At line 3 of file mcmc.txt: df(0) cannot be less or equal to 0"},
      {{"length 5", "df 1001"},
       "At line 3 of file mcmc.txt: df(1001) cannot be greater than 1000. A t proposal with more degrees of freedom "
       "is practically normal: use proposal_distribution normal"},
      {{"length 5", "correlation_adjustment_diff -0.5"},
       "At line 3 of file mcmc.txt: correlation_adjustment_diff(-0.5) cannot be less than 0"},
      {{"length 5", "start -1"}, "At line 3 of file mcmc.txt: start(-1) cannot be less than 0"},
      {{"length 5", "step_size -0.5"}, "At line 3 of file mcmc.txt: step_size(-0.5) cannot be less than 0.0"},
      // The chain keeps the point after every keep-th proposal, so it needs at least 1.
      {{"length 5", "keep 0"}, "At line 3 of file mcmc.txt: keep(0) cannot be less than 1"},
      // The checks run in order: the length before the other keywords.
      {{"df 0", "adapt_stepsize_at 0", "length 0"},
       "At line 4 of file mcmc.txt: length(0) cannot be less than or equal to 0"},
  };
  // The trace names the last keyword line, the one each case tests, and a fresh sampler per case
  // keeps the keywords of one case out of the next.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.lines.back());
    MCMCAccess mcmc;
    Configure(mcmc, test.lines);
    // FatalMessage runs the call and returns the text of the fatal error it raised, or "no error"
    // when none was raised, as the next test relies on.
    EXPECT_EQ(test.message, FatalMessage([&] { mcmc.Validate(); }));
  }

  // A sampler that was never configured has no block at all, and Validate reports that with its
  // own message and no file or line.
  MCMCAccess without_block;
  EXPECT_EQ("The @mcmc block is missing from configuration file. This block is required for the MCMC run mode",
            FatalMessage([&] { without_block.Validate(); }));
}

// The values at the edges of each range must validate without a fatal error.
TEST_F(MCMCTest, TheLimitsOfEachCheckPass) {
  // For instance, adapt_stepsize_at 5 equals the length and passes where 6 fails above; length
  // 100000000 and df 1000 are the largest allowed; 0 is the least start, step_size and
  // correlation_adjustment_diff.
  const std::vector<Lines> cases = {
      {"length 5", "adapt_stepsize_at 1 5"},
      {"length 5", "max_correlation 1.0"},
      {"length 5", "covariance_adjustment_method none"},
      {"length 5", "covariance_adjustment_method correlation", "proposal_distribution normal"},
      {"length 1", "start 0", "step_size 0", "df 1", "keep 1"},
      {"length 100000000", "df 1000", "correlation_adjustment_diff 0"},
  };
  for (const Lines& lines : cases) {
    SCOPED_TRACE(lines.back());
    MCMCAccess mcmc;
    Configure(mcmc, lines);
    EXPECT_EQ("no error", FatalMessage([&] { mcmc.Validate(); }));
  }

  // With no adapt_stepsize_at keyword, Validate fills the list with the single count 1, so by
  // default the step size adapts when the count of accepted jumps is 1.
  MCMCAccess defaults;
  Configure(defaults, {"length 5"});
  defaults.Validate();
  EXPECT_EQ(std::vector<unsigned>{1}, defaults.adapt_stepsize_at());
}

// Only estimates whose block sets mcmc false and whose bounds differ move; the step size defaults to
// 2.4 / sqrt(free estimates).
TEST_F(MCMCTest, BuildCountsTheFreeEstimatesAndDefaultsTheStepSize) {
  // free counts estimates with mcmc false and bounds 0 to 1, fixed those with mcmc true; both are
  // counted in estimate_count and the labels, but only the free ones set the default step size.
  struct Case {
    const char* name;
    unsigned free;
    unsigned fixed;
    Lines mcmc_lines;
    double step_size;
  };
  // Worked: two free and one fixed give 2.4 / sqrt(2) = 1.6970562748477138, not 2.4 / sqrt(3); a
  // configured step_size of 0.5 is kept whatever the count.
  const std::vector<Case> cases = {
      {"one free estimate", 1, 0, {"length 5"}, 2.4},
      {"four: 2.4 / 2", 4, 0, {"length 5"}, 1.2},
      {"nine: 2.4 / 3", 9, 0, {"length 5"}, 0.8},
      {"two free and one fixed: 2.4 / sqrt(2)", 2, 1, {"length 5"}, 1.6970562748477138},
      {"a configured step size stays", 4, 0, {"length 5", "step_size 0.5"}, 0.5},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Each case calls SetUp and TearDown itself, so it builds its model on a fresh state and
    // restarts the random stream, as a separate test would.
    SetUp();
    Lines blocks;
    // The estimates are named q1, q2, ... in order; those with i up to free get mcmc false and the
    // rest mcmc true, so q1 is always a free estimate.
    for (unsigned i = 1; i <= test.free + test.fixed; ++i)
      blocks = Join(blocks,
                    Estimated("q" + std::to_string(i), "0.5", "0", "1", {i <= test.free ? "mcmc false" : "mcmc true"}));
    BuildModel(blocks);
    // An empty covariance matrix is enough, since only what Build sets, the counts and the step
    // size, is read here.
    std::shared_ptr<MCMCAccess> mcmc = BuiltSampler(test.mcmc_lines, {});
    EXPECT_NEAR(test.step_size, mcmc->step_size(), 1e-15);
    EXPECT_EQ(test.free + test.fixed, mcmc->estimate_count());
    EXPECT_EQ("q1", mcmc->estimate_labels().front());
    EXPECT_EQ(test.free + test.fixed, mcmc->estimate_labels().size());
    TearDown();
  }
}

// The message names mcmc false, which lets the chain move an estimate, and says why none moves here.
TEST_F(MCMCTest, WithoutAnEstimateThatCanMoveBuildStops) {
  // Each message starts with these sentences, then ends with a sentence chosen by why no estimate
  // can move.
  const std::string opening =
      "While building the MCMC system the number of active estimates was 0. You need at least 1 non-fixed MCMC "
      "estimate. The chain moves an estimate only when its @estimate block says mcmc false and its bounds differ; "
      "mcmc true, the default, holds it at its fitted value. ";
  // Each tuple gives the trace name, the estimate blocks of the model and the closing sentence
  // expected.
  const std::vector<std::tuple<const char*, Lines, std::string>> cases = {
      {"no estimate at all",
       {},
       "No estimate is enabled: add an @estimate block with mcmc false for each value the chain should move"},
      {"mcmc left at its default, true", Estimated("q1", "0.5", "0", "1", {}),
       "Every enabled estimate keeps mcmc true: add mcmc false to the @estimate block of each estimate the chain "
       "should move"},
      {"mcmc false but equal bounds", Estimated("q1", "0.5", "0.5", "0.5"),
       "Every enabled estimate says mcmc false but has equal bounds: give the estimates the chain should move bounds "
       "that differ"},
      {"one of each", Join(Estimated("q1", "0.5", "0", "1", {"mcmc true"}), Estimated("q2", "0.5", "0.5", "0.5")),
       "The enabled estimates are 1 with mcmc true and 1 with equal bounds: add mcmc false to the @estimate block "
       "of each estimate the chain should move"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(std::get<0>(test));
    SetUp();
    // An empty block list gives a model with no @estimate block, the first case.
    BuildModel(std::get<1>(test));
    MCMCAccess mcmc;
    Configure(mcmc, {"length 5"});
    mcmc.Validate();
    // The block is valid with length 5, so Validate passes and Build raises the message.
    EXPECT_EQ(opening + std::get<2>(test), FatalMessage([&] { mcmc.Build(); }));
    TearDown();
  }
}

// Worked by hand. The cap visits the diagonal too, so with max_correlation below 1 each variance is multiplied by
// it, and the elements visited after it are compared with the capped variance. The floor compares a variance with
// diff x range; "covariance" scales its row and column so that the variance becomes diff x range^2 and its
// correlations stay, "correlation" sets the variance to diff x range.
TEST_F(MCMCTest, TheCovarianceIsCappedAndFlooredByTheMethod) {
  // The capped covariance of the first two cases: the element off the diagonal is visited after
  // the first variance became 0.8 but before the second, so its limit is 0.8 x sqrt(0.8 x 1).
  const double capped = 0.7155417527999327;  // 0.8 x sqrt(0.8)
  struct Case {
    const char* name;
    Lines mcmc_lines;
    // As every lower bound is 0, the upper bound is the range the floor uses.
    std::vector<std::string> ranges;  // upper bound of each estimate; every lower bound is 0
    Rows covariance;
    Rows expected;
  };
  // Worked floor: range 2, diff 1e-4, variance 1e-6 < 2e-4, so row and column are scaled by 20:
  // the variance becomes 1e-6 x 400 = 4e-4 = 1e-4 x 2^2 and the covariance 1e-7 x 20 = 2e-6. In
  // the single-estimate cases 0.5 is not floored, only capped to 0.5 x 0.8 = 0.4.
  const std::vector<Case> cases = {
      {"0.9 capped at 0.8 after the variances became 0.8",
       {"length 5"},
       {"1", "1"},
       {{1, 0.9}, {0.9, 1}},
       {{0.8, capped}, {capped, 0.8}}},
      {"a negative correlation capped at -0.8",
       {"length 5"},
       {"1", "1"},
       {{1, -0.9}, {-0.9, 1}},
       {{0.8, -capped}, {-capped, 0.8}}},
      {"0.88 is below 0.9 but not once the first variance is 0.9: 0.9 x sqrt(0.9)",
       {"length 5", "max_correlation 0.9"},
       {"1", "1"},
       {{1, 0.88}, {0.88, 1}},
       {{0.9, 0.8538149682454624}, {0.8538149682454624, 0.9}}},
      {"max_correlation 1 keeps the variances",
       {"length 5", "max_correlation 1"},
       {"1", "1"},
       {{1, 0.9}, {0.9, 1}},
       {{1, 0.9}, {0.9, 1}}},
      {"none uses the minimiser's matrix",
       {"length 5", "covariance_adjustment_method none"},
       {"1", "1"},
       {{1, 0.99}, {0.99, 1}},
       {{1, 0.99}, {0.99, 1}}},
      {"covariance floor: 1e-6 < 1e-4 x 2, scaled by sqrt(1e-4) x 2 / sqrt(1e-6) = 20",
       {"length 5", "max_correlation 1"},
       {"2", "2"},
       {{1e-6, 1e-7}, {1e-7, 1}},
       {{4e-4, 2e-6}, {2e-6, 1}}},
      {"correlation floor: the variance becomes 1e-4 x 2, the rest stays",
       {"length 5", "max_correlation 1", "covariance_adjustment_method correlation"},
       {"2", "2"},
       {{1e-6, 1e-7}, {1e-7, 1}},
       {{2e-4, 1e-7}, {1e-7, 1}}},
      {"the floor compares with the range, not its square: 0.5 > 0.01 x 10",
       {"length 5", "correlation_adjustment_diff 0.01"},
       {"10"},
       {{0.5}},
       {{0.4}}},
      {"0.05 < 0.01 x 10 becomes 0.01 x 10^2",
       {"length 5", "correlation_adjustment_diff 0.01", "max_correlation 1"},
       {"10"},
       {{0.05}},
       {{1.0}}},
      {"a zero variance is never raised", {"length 5"}, {"1", "1"}, {{0, 0}, {0, 1}}, {{0, 0}, {0, 0.8}}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SetUp();
    Lines blocks;
    for (std::size_t i = 0; i < test.ranges.size(); ++i)
      blocks = Join(blocks, Estimated("q" + std::to_string(i + 1), "0", "0", test.ranges[i]));
    BuildModel(blocks);
    std::shared_ptr<MCMCAccess> mcmc = BuiltSampler(test.mcmc_lines, test.covariance);
    // The adjustment is run by hand, and the adjusted matrix is then read back through
    // covariance_matrix().
    mcmc->AdjustCovarianceMatrix();
    ExpectMatrix(test.expected, mcmc->covariance_matrix());
    TearDown();
  }
}

// The row and column in the message count from 1, so element (0, 0) is reported as row 1, column
// 1.
TEST_F(MCMCTest, ACovarianceValueThatIsNotFiniteStopsTheRun) {
  BuildModel(Estimated("q1", "0.5", "0", "1"));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::shared_ptr<MCMCAccess> mcmc = BuiltSampler({"length 5"}, {{nan}});
  EXPECT_EQ(
      "The covariance matrix from the minimiser has the value nan in row 1, column 1. The Hessian at the minimum "
      "could not be inverted. Cannot continue MCMC",
      FatalMessage([&] { mcmc->AdjustCovarianceMatrix(); }));
}

// The factor read back is lower triangular, with the pivots on its diagonal.
TEST_F(MCMCTest, TheFactorisationGivesTheLowerTriangleOrFailsAtAPivotThatIsNotPositive) {
  struct Case {
    const char* name;
    Rows covariance;
    bool factored;
    Rows factor;
  };
  const std::vector<Case> cases = {
      {"4 factors to 2", {{4}}, true, {{2}}},
      {"0 fails", {{0}}, false, {}},
      {"a negative value fails", {{-1}}, false, {}},
      {"2 x 2 by hand: 2, then 2 / 2 = 1, then sqrt(5 - 1) = 2", {{4, 2}, {2, 5}}, true, {{2, 0}, {1, 2}}},
      {"only the lower triangle is read", {{4, 99}, {2, 5}}, true, {{2, 0}, {1, 2}}},
      {"the second pivot 1 - 2^2 is negative", {{1, 2}, {2, 1}}, false, {}},
  };
  // One estimate is enough: the matrix under test is written straight into the sampler, and the 2
  // x 2 cases show that its size need not match the estimate count.
  BuildModel(Estimated("q1", "0.5", "0", "1"));
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // A new sampler per case, so that no factor left by an earlier case is read.
    std::shared_ptr<MCMCAccess> mcmc = BuiltSampler({"length 5"}, {});
    MCMC::Matrix& covariance = mcmc->mutable_covariance_matrix();
    covariance.resize(test.covariance.size(), test.covariance.size(), false);
    for (std::size_t i = 0; i < test.covariance.size(); ++i)
      for (std::size_t j = 0; j < test.covariance.size(); ++j) covariance(i, j) = test.covariance[i][j];
    // Returns false at a pivot that is not positive: 0 and -1 fail at once, and for {{1, 2}, {2,
    // 1}} the second pivot is 1 - (2 / 1)^2 = -3.
    ASSERT_EQ(test.factored, mcmc->DoCholeskyDecmposition());
    // The factor is compared only after a success, as no factor is expected from a failed case.
    if (test.factored) ExpectMatrix(test.factor, mcmc->cholesky_factor());
  }

  std::shared_ptr<MCMCAccess> mcmc = BuiltSampler({"length 5"}, {});
  // A matrix of 1 row and 2 columns is not square; the factorisation treats that as a fatal error
  // rather than returning false.
  mcmc->mutable_covariance_matrix().resize(1, 2, false);
  EXPECT_EQ("Invalid covariance matrix (size1!=size2)", FatalMessage([&] { mcmc->DoCholeskyDecmposition(); }));
}

// The step size is multiplied by 4.166667 x the acceptance rate since the last adaptation when the count of
// accepted jumps is listed, and floored smoothly at 1e-10: x below it becomes 1e-10 / (2 - x / 1e-10).
TEST_F(MCMCTest, TheStepSizeAdaptsAtTheListedCountsOfAcceptedJumps) {
  // Each case sets the step size and the three counters directly, then runs one update.
  struct Case {
    const char* name;
    Lines mcmc_lines;
    unsigned successful_jumps, jumps_since_adapt, successful_jumps_since_adapt;
    double step_size, expected;
    bool adapted;
  };
  // Worked: a rate of 1 / 4 gives 1.0 x 4.166667 x 0.25 = 1.04166675; 6 / 25 = 0.24 gives
  // 1.00000008. In the floored case 1e-10 x 4.166667 / 100 = 4.166667e-12, which is 0.04166667 of
  // 1e-10, so the result is 1e-10 / 1.95833333 = 5.10638298741512e-11. At exactly 1e-10 the floor
  // gives 1e-10 too, so it joins the unfloored values without a jump.
  const std::vector<Case> cases = {
      {"first acceptance at the 4th proposal: x 4.166667 / 4", {"length 5"}, 1, 4, 1, 1.0, 1.04166675, true},
      {"a rate of 0.24 leaves it practically unchanged", {"length 5"}, 1, 25, 6, 1.0, 1.00000008, true},
      {"a listed later count: 2 x 4.166667 x 2 / 10",
       {"length 5", "adapt_stepsize_at 1 5"},
       5,
       10,
       2,
       2.0,
       1.6666668,
       true},
      {"not listed", {"length 5"}, 2, 4, 1, 1.0, 1.0, false},
      {"nothing proposed since the last adaptation", {"length 5"}, 1, 0, 0, 1.0, 1.0, false},
      {"nothing accepted since the last adaptation", {"length 5"}, 1, 4, 0, 1.0, 1.0, false},
      {"floored: 4.166667e-12 becomes 1e-10 / (2 - 0.04166667)",
       {"length 5"},
       1,
       100,
       1,
       1e-10,
       5.10638298741512e-11,
       true},
      {"at least 1e-10 stays: 2.4e-10 x 0.4166667", {"length 5"}, 1, 10, 1, 2.4e-10, 1.00000008e-10, true},
  };
  BuildModel(Estimated("q1", "0.5", "0", "1"));
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::shared_ptr<MCMCAccess> mcmc = BuiltSampler(test.mcmc_lines, {});
    mcmc->SetStepSize(test.step_size);
    mcmc->SetCounters(test.successful_jumps, test.jumps_since_adapt, test.successful_jumps_since_adapt);
    mcmc->UpdateStepSize();
    // The tolerance is relative, 1e-12 of the expected value, since the expected step sizes range
    // from about 5e-11 to 2.
    EXPECT_NEAR(test.expected, mcmc->step_size(), 1e-12 * test.expected);
    // The counts since the adaptation restart, so a count adapts at most once.
    EXPECT_EQ(test.adapted ? 0u : test.jumps_since_adapt, mcmc->jumps_since_adapt());
    // With no adaptation, including the cases with zero proposals or zero acceptances, both
    // counters keep the values they were given.
    EXPECT_EQ(test.adapted ? 0u : test.successful_jumps_since_adapt, mcmc->successful_jumps_since_adapt());
  }
}

// Whether the rule used a draw shows in the next uniform draw of the stream: the first or the second word.
TEST_F(MCMCTest, TheMetropolisRuleDrawsOnlyForAWorseFiniteScore) {
  const double infinity = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The first uniform of a fresh reference stream; the rule compares it with exp(-1) in the case
  // that is worse by 1.
  const double first_unit = testing::ReferenceStream().Unit();
  struct Case {
    const char* name;
    double previous, current;
    bool accepted, drew;
  };
  // A score worse by 1e-16 is accepted without a draw. A score that is not finite is rejected
  // without a draw, even minus infinity, which is lower than the previous score.
  const std::vector<Case> cases = {
      {"the same score", 5, 5, true, false},
      {"a better score", 5, 4, true, false},
      {"worse by less than the tolerance", 0, 1e-16, true, false},
      {"worse by 1: accepted when the draw is below exp(-1)", 0, 1, first_unit < std::exp(-1.0), true},
      {"far worse: exp(-1000) is 0", 0, 1000, false, true},
      {"not a number", 0, nan, false, false},
      {"plus infinity", 0, infinity, false, false},
      {"minus infinity", 0, -infinity, false, false},
  };
  BuildModel(Estimated("q1", "0.5", "0", "1"));
  std::shared_ptr<MCMCAccess> mcmc = BuiltSampler({"length 5"}, {});
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    utilities::RandomNumberGenerator& random = utilities::RandomNumberGenerator::Instance();
    // The sampler's generator and the reference restart together in each case, so both begin from
    // the same first draw.
    random.Reset();
    testing::ReferenceStream reference;
    EXPECT_EQ(test.accepted, mcmc->AcceptJump(test.previous, test.current));
    // If the rule drew, the reference skips one value, so the generator's next uniform must equal
    // the reference's second; otherwise it must equal the first.
    if (test.drew) reference.Unit();
    EXPECT_EQ(reference.Unit(), random.uniform(0.0, 1.0));
  }
}

}  // namespace
}  // namespace korvel
