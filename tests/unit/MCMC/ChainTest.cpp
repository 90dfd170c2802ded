// The chain itself, run on a small model with the covariance matrix given: the links it keeps, the draws it takes
// in their order, fixed estimates, bounds, scores that are not finite, transformed estimates, the seed, its errors
// and a long chain against a posterior known in closed form.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Doubles/TestReport.h"
#include "Estimates/Manager.h"
#include "GlobalConfiguration/GlobalConfiguration.h"
#include "MCMC/ActiveForm.h"
#include "MCMC/MCMC.h"
#include "MCMC/MCMCFixture.h"
#include "MCMC/Mixing.h"
#include "ObjectiveFunction/ObjectiveFunction.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Reports/Children/MCMCChain.h"
#include "Reports/Manager.h"

namespace korvel {
namespace {

using Rows = std::vector<std::vector<double>>;
using mcmc::Mixing;

// Writes one line each time the reports of the end of an MCMC iteration run.
class IterationCompleteReport : public testsupport::TestReport {
 public:
  IterationCompleteReport() : TestReport("links", {}, RunMode::kMCMC) {
    model_state_ = State::kIterationComplete;
    set_text("link\n");
  }
};

// Runs with every kept link, as the reports of the end of an MCMC iteration do, and notes the value (of q1 unless
// named) that the model holds then.
class ModelValueAtKeptLinks : public testsupport::TestReport {
 public:
  explicit ModelValueAtKeptLinks(std::string name = "catchability[q1].q")
      : TestReport("values", {}, RunMode::kMCMC), name_(std::move(name)) {
    model_state_ = State::kIterationComplete;
  }
  const std::vector<double>& values() const { return values_; }

 protected:
  void DoExecute() override { values_.push_back(ObjectsFinder::FindEstimable(name_)->value()); }

 private:
  std::string name_;
  std::vector<double> values_;
};

// Counts the model's runs: the reports of the end of a run, which every full iteration of the chain runs.
class ModelRuns : public testsupport::TestReport {
 public:
  ModelRuns() : TestReport("runs", {}, RunMode::kMCMC) { model_state_ = State::kPostExecute; }
  unsigned runs() const { return runs_; }

 protected:
  void DoExecute() override { ++runs_; }

 private:
  unsigned runs_ = 0;
};

class ChainTest : public testing::MCMCFixture {
 protected:
  // A chain run on the model already built.
  static std::shared_ptr<testing::MCMCAccess> Run(const Lines& mcmc_lines, const Rows& covariance) {
    std::shared_ptr<testing::MCMCAccess> mcmc = BuiltSampler(mcmc_lines, covariance);
    mcmc->Execute();
    return mcmc;
  }
  static double ModelValue(const std::string& name) {
    return ObjectsFinder::FindEstimable("catchability[" + name + "].q")->value();
  }
};

// The chain ends after length proposals and keeps the start and the point after every keep-th of them, each
// followed by the reports of the end of an iteration.
TEST_F(ChainTest, TheStartAndThePointAfterEveryKeepThProposalAreKept) {
  struct Case {
    const char* length;
    const char* keep;
    std::vector<unsigned> iterations;
  };
  const std::vector<Case> cases = {
      {"10", "3", {0, 3, 6, 9}},
      {"1", "1", {0, 1}},
      {"4", "5", {0}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string("length ") + test.length + ", keep " + test.keep);
    SetUp();
    auto report = std::make_shared<IterationCompleteReport>();
    reports::Manager::Instance().AddObject(report);
    // q stays above 0, where the model takes it, and far within the bounds.
    BuildModel(Estimated("q1", "10.5", "0.5", "20.5"));
    testing::ModelAccess::SetRunMode(RunMode::kMCMC);
    // A uniform prior scores 0 everywhere, so every proposal is accepted.
    std::shared_ptr<testing::MCMCAccess> mcmc =
        Run({std::string("length ") + test.length, std::string("keep ") + test.keep}, {{0.04}});

    std::vector<unsigned> iterations;
    for (const mcmc::ChainLink& link : mcmc->chain()) iterations.push_back(link.iteration_);
    EXPECT_EQ(test.iterations, iterations);
    EXPECT_EQ(std::stoul(test.length), mcmc->successful_jumps());
    EXPECT_EQ(std::stoul(test.length), mcmc->jumps());

    testsupport::CapturedStandardOutput output;
    report->FlushCache();
    std::size_t lines = 0;
    for (std::size_t at = output.text().find("link\n"); at != std::string::npos;
         at = output.text().find("link\n", at + 1))
      ++lines;
    EXPECT_EQ(test.iterations.size() - 1, lines);
    TearDown();
  }
}

// The chain reports among the reports take each link as the chain keeps it; the chain keeps none itself.
TEST_F(ChainTest, EachKeptLinkGoesToTheChainReportsAsItIsKept) {
  auto report = std::make_shared<reports::MCMCChain>();
  report->parameters().Add("label", "chain", "t.txt", 1);
  report->parameters().Add("type", "mcmc_chain", "t.txt", 2);
  report->Validate();
  reports::Manager::Instance().AddObject(report);
  BuildModel(Estimated("q1", "0.5", "-10", "10"));
  std::shared_ptr<testing::MCMCAccess> mcmc = Run({"length 4", "keep 2"}, {{0.04}});

  EXPECT_EQ(2u, mcmc->link_writer_count());
  EXPECT_EQ(3u, mcmc->links_kept());
  EXPECT_EQ(std::vector<unsigned>({0, 1, 2}), mcmc->positions());
  std::ostringstream expected;
  expected << "[chain]\n";
  for (std::size_t i = 0; i < mcmc->chain().size(); ++i)
    expected << i << ": " << mcmc::ActiveForm{mcmc->chain()[i].score_} << ": "
             << mcmc::ActiveForm{mcmc->chain()[i].values_[0]} << " \n";
  testsupport::CapturedStandardOutput output;
  report->FlushCache();
  // The chain is not complete until the end of the run: no end line yet, nor the line break that follows it.
  EXPECT_EQ(expected.str(), output.text());
}

// Worked from the generator's words: the chain draws one normal value per estimate per proposal and nothing for
// an acceptance that does not raise the score; the step size adapts at the first acceptance (rate 1/1).
TEST_F(ChainTest, ANormalProposalAddsTheStepTimesTheFactorTimesADraw) {
  BuildModel(Estimated("q1", "0.5", "-10", "10"));
  std::shared_ptr<testing::MCMCAccess> mcmc =
      Run({"length 2", "proposal_distribution normal", "step_size 0.5", "covariance_adjustment_method none"}, {{0.04}});

  testing::ReferenceStream reference;
  const double first = 0.5 + 0.5 * 0.2 * reference.Normal();
  const double second = first + 0.5 * 4.166667 * 0.2 * reference.Normal();
  const std::vector<mcmc::ChainLink>& chain = mcmc->chain();
  ASSERT_EQ(3u, chain.size());
  EXPECT_EQ(0.5, chain[0].values_[0]);
  EXPECT_NEAR(first, chain[1].values_[0], 1e-12);
  EXPECT_NEAR(second, chain[2].values_[0], 1e-12);
  EXPECT_NEAR(second, ModelValue("q1"), 1e-12);

  EXPECT_EQ(0.5, chain[0].step_size_);
  EXPECT_EQ(0.5, chain[1].step_size_);
  EXPECT_NEAR(0.5 * 4.166667, chain[2].step_size_, 1e-12);
  EXPECT_EQ(0.0, chain[0].acceptance_rate_);
  EXPECT_EQ(0.0, chain[0].acceptance_rate_since_adapt_);
  EXPECT_EQ(1.0, chain[2].acceptance_rate_);
  EXPECT_EQ(1.0, chain[2].acceptance_rate_since_adapt_);
}

// The random start is normal whatever the proposal distribution; a t proposal draws, per estimate, a normal value
// and then a chi-squared one, and scales the normal by sqrt(df / chi-squared).
TEST_F(ChainTest, ARandomStartIsNormalAndATProposalScalesEachDraw) {
  BuildModel(Estimated("q1", "0.5", "-10", "10"));
  std::shared_ptr<testing::MCMCAccess> mcmc =
      Run({"length 1", "start 0.3", "df 2", "step_size 0.5", "covariance_adjustment_method none"}, {{0.04}});

  testing::ReferenceStream reference;
  const double start = 0.5 + 0.3 * 0.2 * reference.Normal();
  const double normal = reference.Normal();
  const double chi_squared = reference.ChiSquared(2);
  const double first = start + 0.5 * 0.2 * normal * std::sqrt(2.0 / chi_squared);
  ASSERT_EQ(2u, mcmc->chain().size());
  EXPECT_NEAR(start, mcmc->chain()[0].values_[0], 1e-12);
  EXPECT_NEAR(first, mcmc->chain()[1].values_[0], 1e-12);
}

// The covariance factor is [[2, 0], [1, 2]]: the fixed first estimate keeps its value, and its draw still moves
// the free second one.
TEST_F(ChainTest, AFixedEstimateKeepsItsValueAndItsDrawStillCounts) {
  BuildModel(Join(Estimated("a", "0.5", "-100", "100", {}), Estimated("b", "100.25", "0.25", "200.25")));
  std::shared_ptr<testing::MCMCAccess> mcmc =
      Run({"length 5", "proposal_distribution normal", "step_size 0.5", "covariance_adjustment_method none"},
          {{4, 2}, {2, 5}});

  testing::ReferenceStream reference;
  const double z0 = reference.Normal();
  const double z1 = reference.Normal();
  EXPECT_NEAR(100.25 + 0.5 * (z0 + 2 * z1), mcmc->chain()[1].values_[1], 1e-12);
  for (double value : ValuesOf(*mcmc, 0)) EXPECT_EQ(0.5, value);
  EXPECT_EQ(0.5, ModelValue("a"));
}

// Steps of about 3 standard deviations: most proposals are rejected, and the chain repeats the point it stays at,
// with that point's score, as a sample of the posterior must.
TEST_F(ChainTest, ARejectedProposalRepeatsThePointTheChainStaysAt) {
  BuildModel(Estimated("q1", "0.5", "-10", "10", {"mcmc false"}, {"type normal_by_stdev", "mu 0.5", "sigma 0.1"}));
  std::shared_ptr<testing::MCMCAccess> mcmc =
      Run({"length 40", "proposal_distribution normal", "step_size 3", "covariance_adjustment_method none"}, {{0.01}});
  EXPECT_EQ(40u, mcmc->jumps());
  EXPECT_LT(mcmc->successful_jumps(), 20u);

  const std::vector<mcmc::ChainLink>& chain = mcmc->chain();
  ASSERT_EQ(41u, chain.size());
  unsigned repeats = 0;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const double q = chain[i].values_[0];
    EXPECT_EQ(i, chain[i].iteration_);
    EXPECT_NEAR(0.5 * (q - 0.5) * (q - 0.5) / 0.01, chain[i].score_, 1e-9);
    if (i > 0 && q == chain[i - 1].values_[0]) ++repeats;
  }
  EXPECT_EQ(40u - mcmc->successful_jumps(), repeats);
  // The last proposal was rejected, and the model is back at the chain's last point.
  ASSERT_EQ(chain[39].values_[0], chain[40].values_[0]);
  EXPECT_EQ(chain[40].values_[0], ModelValue("q1"));
}

// Steps of about 3 standard deviations make most proposals rejected, each leaving the model at the proposal. The
// reports of a kept link must see the chain's point, as the link does: the model runs there again first, once per
// link kept after a rejection, and not at all when no such report runs.
TEST_F(ChainTest, AKeptLinksReportsSeeTheModelAtTheChainsPoint) {
  const Lines model =
      Estimated("q1", "0.5", "-10", "10", {"mcmc false"}, {"type normal_by_stdev", "mu 0.5", "sigma 0.1"});
  const Lines sampler = {"length 40", "proposal_distribution normal", "step_size 3",
                         "covariance_adjustment_method none"};
  for (bool with_link_reports : {true, false}) {
    SCOPED_TRACE(with_link_reports ? "a report runs with each kept link" : "no report runs with a kept link");
    SetUp();
    auto link_report = std::make_shared<ModelValueAtKeptLinks>();
    if (with_link_reports) reports::Manager::Instance().AddObject(link_report);
    auto runs = std::make_shared<ModelRuns>();
    reports::Manager::Instance().AddObject(runs);
    BuildModel(model);
    testing::ModelAccess::SetRunMode(RunMode::kMCMC);
    std::shared_ptr<testing::MCMCAccess> mcmc = Run(sampler, {{0.01}});

    // Every proposal lies well within the bounds, so each is one run of the model, besides the start's.
    const unsigned rejected = mcmc->jumps() - mcmc->successful_jumps();
    ASSERT_GT(rejected, 10u);
    std::vector<double> chain_points = ValuesOf(*mcmc, 0);
    chain_points.erase(chain_points.begin());
    if (with_link_reports) {
      EXPECT_EQ(chain_points, link_report->values());
      EXPECT_EQ(1 + 40 + rejected, runs->runs());
    } else {
      // Only when the last proposal was rejected does the model run once more, for what follows the chain.
      const bool last_rejected = chain_points[39] == chain_points[38];
      EXPECT_EQ(1 + 40 + (last_rejected ? 1u : 0u), runs->runs());
    }
    EXPECT_EQ(chain_points.back(), ModelValue("q1"));
    TearDown();
  }
}

// The first proposal falls below the bound 0.4: it is a rejected step, repeating the start, and the next proposal
// starts from the start again with the next draw. A proposal drawn again until it lands inside would make the chain
// favour the points from which most proposals land inside, away from the bounds.
TEST_F(ChainTest, AProposalOutsideTheBoundsIsARejectedStepAndIsNotDrawnAgain) {
  BuildModel(Estimated("q1", "0.5", "0.4", "0.6"));
  std::shared_ptr<testing::MCMCAccess> mcmc =
      Run({"length 3", "proposal_distribution normal", "step_size 3", "covariance_adjustment_method none"}, {{0.01}});

  testing::ReferenceStream reference;
  const double outside = 0.5 + 3 * 0.1 * reference.Normal();
  ASSERT_LT(outside, 0.4);
  const double second = 0.5 + 3 * 0.1 * reference.Normal();
  ASSERT_GE(second, 0.4);
  // The first acceptance, at the second proposal, adapts the step size by 4.166667 x 1/2.
  const double third = second + 3 * 4.166667 / 2 * 0.1 * reference.Normal();
  ASSERT_GE(third, 0.4);
  ASSERT_LE(third, 0.6);

  EXPECT_EQ(std::vector<double>({0.5, 0.5, second, third}), ValuesOf(*mcmc, 0));
  EXPECT_EQ(3u, mcmc->jumps());
  EXPECT_EQ(2u, mcmc->successful_jumps());
  // The rates count the proposal outside the bounds as a rejection.
  const std::vector<mcmc::ChainLink>& chain = mcmc->chain();
  EXPECT_EQ(0.0, chain[1].acceptance_rate_);
  EXPECT_EQ(0.5, chain[2].acceptance_rate_);
  EXPECT_EQ(0.5, chain[2].acceptance_rate_since_adapt_);
  EXPECT_NEAR(2.0 / 3.0, chain[3].acceptance_rate_, 1e-15);
  EXPECT_EQ(1.0, chain[3].acceptance_rate_since_adapt_);
  EXPECT_EQ(third, ModelValue("q1"));
}

TEST_F(ChainTest, EveryLinkStaysWithinTheBounds) {
  BuildModel(Estimated("q1", "0.5", "0.4", "0.6"));
  // Steps of about 0.1 and, after the adaptation, 0.4 against a range of 0.2: many proposals land outside.
  std::shared_ptr<testing::MCMCAccess> mcmc =
      Run({"length 50", "proposal_distribution normal", "step_size 1", "covariance_adjustment_method none"}, {{0.01}});
  ASSERT_EQ(50u, mcmc->jumps());
  EXPECT_LT(mcmc->successful_jumps(), 50u);
  for (double value : ValuesOf(*mcmc, 0)) {
    EXPECT_GE(value, 0.4);
    EXPECT_LE(value, 0.6);
  }
}

// The double exponential refuses an x0 of x1 (4) or more. Such a proposal is a rejected step, as one outside the
// bounds is: the prior is flat and the bounds run from 3.9 to 8, so without the rule about half of the steps of
// about 1 would be accepted above 4. The reports of each kept link, and what runs after the chain, see the model
// at the chain's point, not at a refused proposal, which nearly half of the proposals are.
TEST_F(ChainTest, AProposalThatABlockRefusesIsARejectedStep) {
  auto link_report = std::make_shared<ModelValueAtKeptLinks>("selectivity[dome].x0");
  reports::Manager::Instance().AddObject(link_report);
  BuildModel({"@selectivity dome", "type double_exponential", "x0 3.95", "x1 4", "x2 9", "y0 1", "y1 0.5", "y2 0.5",
              "@estimate selectivity[dome].x0", "type uniform", "lower_bound 3.9", "upper_bound 8", "mcmc false"});
  testing::ModelAccess::SetRunMode(RunMode::kMCMC);
  std::shared_ptr<testing::MCMCAccess> mcmc =
      Run({"length 50", "proposal_distribution normal", "step_size 1", "covariance_adjustment_method none"}, {{1}});
  EXPECT_LT(mcmc->successful_jumps(), 15u);
  std::vector<double> values = ValuesOf(*mcmc, 0);
  for (double value : values) {
    EXPECT_GE(value, 3.9);
    EXPECT_LT(value, 4.0);
  }
  EXPECT_EQ(values.back(), ObjectsFinder::FindEstimable("selectivity[dome].x0")->value());
  values.erase(values.begin());
  EXPECT_EQ(values, link_report->values());
}

// A normal prior of mean 1 and standard deviation 1e-200 scores 0.5 ((q - 1) / 1e-200)^2: infinity for every q but
// those within about 1e-46 of 1, which no proposal of this step reaches. Such a proposal is rejected; accepting it
// would leave the chain with a score that every later proposal passes.
TEST_F(ChainTest, AProposalWhoseScoreIsNotFiniteIsRejected) {
  BuildModel(Estimated("q1", "1", "0", "2", {"mcmc false"}, {"type normal_by_stdev", "mu 1", "sigma 1e-200"}));
  std::shared_ptr<testing::MCMCAccess> mcmc =
      Run({"length 100", "proposal_distribution normal", "step_size 1", "covariance_adjustment_method none"}, {{0.25}});
  EXPECT_EQ(0u, mcmc->successful_jumps());
  for (const mcmc::ChainLink& link : mcmc->chain()) {
    EXPECT_EQ(1.0, link.values_[0]);
    EXPECT_TRUE(std::isfinite(link.score_));
  }
}

// Bounds 1 and 25 and the covariance are on the log scale, as the minimiser sees the estimate: the chain steps
// log q and checks that, while the model and the links hold q itself. The uniform_log prior scores ln q, the density
// 1 / q, which is flat in ln q: less the log-Jacobian ln q the chain's target is 0 everywhere, so every proposal is
// accepted without a draw (the bounds lie far beyond the steps), and the second follows the first with the next
// normal draw. Without the term, or with it added, the target would be ln q or 2 ln q, and about half the proposals
// would need a draw.
TEST_F(ChainTest, ATransformedEstimateMovesOnTheMinimisersScaleWithItsLogJacobian) {
  BuildModel(Estimated("q1", "442413.3920089205", "1", "25", {"mcmc false", "transformation log"},  // e^13
                       {"type uniform_log"}));
  std::shared_ptr<testing::MCMCAccess> mcmc =
      Run({"length 20", "proposal_distribution normal", "step_size 0.25", "covariance_adjustment_method none"}, {{1}});
  EXPECT_EQ(20u, mcmc->successful_jumps());

  testing::ReferenceStream reference;
  const double first = 13 + 0.25 * reference.Normal();
  // The first acceptance adapts the step size by 4.166667 x 1/1.
  const double second = first + 0.25 * 4.166667 * reference.Normal();
  const std::vector<double> values = ValuesOf(*mcmc, 0);
  EXPECT_NEAR(442413.3920089205, values[0], 1e-9);
  EXPECT_NEAR(std::exp(first), values[1], 1e-12 * std::exp(first));
  EXPECT_NEAR(std::exp(second), values[2], 1e-12 * std::exp(second));
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_GE(std::log(values[i]), 1.0);
    EXPECT_LE(std::log(values[i]), 25.0);
    // The link's score is the objective function's, the prior's ln q, not the chain's target.
    EXPECT_NEAR(std::log(values[i]), mcmc->chain()[i].score_, 1e-12);
  }
  EXPECT_EQ(values.back(), ModelValue("q1"));
}

TEST_F(ChainTest, TheSameSeedGivesTheSameChainAndAnotherSeedAnother) {
  const Lines model = Join(Estimated("a", "0.5", "0", "1"), Estimated("b", "0.5", "0", "1"));
  const Lines sampler = {"length 30"};
  const Rows covariance = {{0.01, 0.005}, {0.005, 0.01}};
  auto chain = [&](const std::string& seed) {
    SetUp();
    GlobalConfiguration::Instance()->set_global_value("random_number_seed", seed);
    utilities::RandomNumberGenerator::Instance().Reset();
    BuildModel(model);
    std::shared_ptr<testing::MCMCAccess> mcmc = Run(sampler, covariance);
    std::vector<double> values = ValuesOf(*mcmc, 0);
    const std::vector<double> second = ValuesOf(*mcmc, 1);
    values.insert(values.end(), second.begin(), second.end());
    TearDown();
    return values;
  };
  const std::vector<double> first = chain("123");
  EXPECT_EQ(first, chain("123"));
  EXPECT_NE(first, chain("7"));
  GlobalConfiguration::Instance()->set_global_value("random_number_seed", "123");
}

// The normal_by_stdev prior scores 0.5 x ((q - 0) / 1)^2: 0.125 at the start, 0.5.
TEST_F(ChainTest, TheChainScoresOnItsOwnCopyOfTheObjectiveFunction) {
  BuildModel(Estimated("q1", "0.5", "-10", "10", {"mcmc false"}, {"type normal_by_stdev", "mu 0", "sigma 1"}));
  Model::Instance()->FullIteration();
  ObjectiveFunction::Instance()->CalculateScore();
  std::shared_ptr<testing::MCMCAccess> mcmc = Run({"length 5", "proposal_distribution normal"}, {{1}});

  EXPECT_EQ(0.125, ObjectiveFunction::Instance()->score().value());
  const mcmc::ChainLink& start = mcmc->chain()[0];
  EXPECT_EQ(0.125, start.score_);
  EXPECT_EQ(0.125, start.prior_);
  EXPECT_EQ(0.0, start.likelihood_);
  const mcmc::ChainLink& last = mcmc->chain().back();
  const double q = last.values_[0];
  EXPECT_NEAR(0.5 * q * q, last.score_, 1e-12);
}

TEST_F(ChainTest, WhatTheChainCannotGoOnFromStopsTheRun) {
  const std::string refit =
      "Fit the model until its search converges at a minimum: start the search elsewhere or allow it more "
      "evaluations, and fix or give a prior to an estimate that neither the data nor its prior determine";
  // The fit's own matrix has no factor, capped or not; the message is at the block's line, which stands for
  // covariance_adjustment_method left at its default.
  auto not_even_capped = [&refit](const std::string& cap) {
    return "At line 1 of file mcmc.txt: covariance_adjustment_method: Cholesky decomposition failed. The covariance "
           "matrix of the fit is not positive definite, nor once covariance_adjustment_method covariance has capped "
           "its correlations at " +
           cap + ". " + refit + ". Cannot continue MCMC";
  };
  struct Case {
    const char* name;
    Lines model;
    Lines sampler;
    Rows covariance;
    std::string message;
  };
  const std::vector<Case> cases = {
      // The fit's own matrix has no factor: the message is at the adjustment's line (the block's, when it is left
      // at its default) and says what to do about the fit.
      {"a zero variance", Estimated("q1", "0.5", "0", "1"), {"length 1"}, {{0}}, not_even_capped("0.8")},
      {"the minimiser's covariance itself is not positive definite: the adjustment is not to blame",
       Join(Estimated("a", "0.5", "0", "1"), Estimated("b", "0.5", "0", "1")),
       {"length 1", "max_correlation 1"},
       {{1, 2}, {2, 1}},
       not_even_capped("1")},
      {"the same used as it is: the cap is offered",
       Join(Estimated("a", "0.5", "0", "1"), Estimated("b", "0.5", "0", "1")),
       {"length 1", "covariance_adjustment_method none"},
       {{1, 2}, {2, 1}},
       "At line 3 of file mcmc.txt: covariance_adjustment_method: Cholesky decomposition failed. The covariance "
       "matrix of the fit is not positive definite, and covariance_adjustment_method none uses it for the proposals "
       "as it is. " +
           refit +
           "; or set covariance_adjustment_method to covariance with a max_correlation below 1, whose cap on the "
           "correlations can make the matrix positive definite. Cannot continue MCMC"},
      // Worked by hand: the cap scales the variances to 0.8 and leaves 0.7 (below 0.8 x sqrt(0.8 x 1) at its
      // turn), so the determinant goes from 1 - 2 x 0.49 = 0.02 to 0.8^3 - 2 x 0.8 x 0.49 = -0.272.
      {"the cap leaves a matrix that is not positive definite, max_correlation at its default",
       Join(Estimated("a", "0.5", "0", "1"), Join(Estimated("b", "0.5", "0", "1"), Estimated("c", "0.5", "0", "1"))),
       {"length 1"},
       {{1, 0.7, 0.7}, {0.7, 1, 0}, {0.7, 0, 1}},
       "At line 1 of file mcmc.txt: max_correlation: Cholesky decomposition failed. The covariance matrix of the fit "
       "is positive definite, but not once covariance_adjustment_method covariance has capped its correlations at "
       "0.8, which scales every variance by max_correlation too. Set max_correlation to 1, or "
       "covariance_adjustment_method to none, to use the covariance of the fit. Cannot continue MCMC"},
      {"the same with max_correlation 0.9 and the correlation method: 0.9^3 - 2 x 0.9 x 0.49 < 0",
       Join(Estimated("a", "0.5", "0", "1"), Join(Estimated("b", "0.5", "0", "1"), Estimated("c", "0.5", "0", "1"))),
       {"length 1", "covariance_adjustment_method correlation", "max_correlation 0.9"},
       {{1, 0.7, 0.7}, {0.7, 1, 0}, {0.7, 0, 1}},
       "At line 4 of file mcmc.txt: max_correlation: Cholesky decomposition failed. The covariance matrix of the fit "
       "is positive definite, but not once covariance_adjustment_method correlation has capped its correlations at "
       "0.9, which scales every variance by max_correlation too. Set max_correlation to 1, or "
       "covariance_adjustment_method to none, to use the covariance of the fit. Cannot continue MCMC"},
      // 0.5 (0.5 / 1e-200)^2 overflows.
      {"an infinite score at the start",
       Estimated("q1", "0.5", "0", "1", {"mcmc false"}, {"type normal_by_stdev", "mu 0", "sigma 1e-200"}),
       {"length 1"},
       {{0.01}},
       "The objective function score at the start of the MCMC chain is inf, not a finite number. Cannot continue "
       "MCMC"},
      // A chance of about 4e-11 per proposal of landing inside; the block's lines count from line 1, "@mcmc".
      {"steps of about 1000 within a range of 1e-7",
       Estimated("q1", "0.5", "0.5", "0.5000001"),
       {"length 5000", "step_size 1000"},
       {{1}},
       "At line 3 of file mcmc.txt: step_size: the last 1000 proposals all fell outside the bounds of the estimates, "
       "so the chain cannot move from the point it stands at. The step size is now 1000 (in units of the covariance "
       "matrix); lower step_size"},
      {"the default step size 2.4, named at the block's line",
       Estimated("q1", "0.5", "0.5", "0.5000001"),
       {"length 5000"},
       {{1}},
       "At line 1 of file mcmc.txt: step_size: the last 1000 proposals all fell outside the bounds of the estimates, "
       "so the chain cannot move from the point it stands at. The step size is now 2.4 (in units of the covariance "
       "matrix); lower step_size"},
      {"a random start of about 1000 within a range of 1e-7",
       Estimated("q1", "0.5", "0.5", "0.5000001"),
       {"length 1", "start 1000"},
       {{1}},
       "At line 3 of file mcmc.txt: start: 1000 random starts drawn with a scale of 1000 all fell outside the bounds "
       "of the estimates. Lower start (0 starts the chain at the fitted values)"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SetUp();
    BuildModel(test.model);
    std::shared_ptr<testing::MCMCAccess> mcmc = BuiltSampler(test.sampler, test.covariance);
    EXPECT_EQ(test.message, FatalMessage([&] { mcmc->Execute(); }));
    TearDown();
  }
}

// With keep 1 each link is the point after one proposal, and an accepted proposal always moves the point: the links
// tell how many proposals the chain accepted, and after how many it accepted its 5th, where the step size adapts.
TEST_F(ChainTest, AtItsEndTheChainSaysHowItWent) {
  BuildModel(Estimated("q1", "0.5", "0", "1", {"mcmc false"}, {"type normal_by_stdev", "mu 0.5", "sigma 0.1"}));
  std::shared_ptr<testing::MCMCAccess> mcmc =
      Run({"length 200", "proposal_distribution normal", "adapt_stepsize_at 5"}, {{0.01}});
  const std::vector<double> values = ValuesOf(*mcmc, 0);
  ASSERT_EQ(201u, values.size());
  unsigned accepted = 0;
  unsigned fifth = 0;
  for (unsigned k = 1; k < values.size(); ++k) {
    if (values[k] == values[k - 1]) continue;
    if (++accepted == 5) fifth = k;
  }
  // Most links repeat the one before, as a chain that keeps every proposal does at a sound acceptance rate.
  ASSERT_GE(200 - accepted, 100u);
  ASSERT_GE(accepted, 20u);
  // The default step size for one moving estimate is 2.4.
  const double step_size = 2.4 * 4.166667 * (5.0 / fifth);
  std::ostringstream expected;
  expected << "The MCMC chain adapted its step size after " << fifth
           << " proposals, 5 of them accepted: the acceptance rate since the chain began was " << 5.0 / fifth
           << ", and the step size went from 2.4 to " << step_size << "\n"
           << "The MCMC chain made 200 proposals and accepted " << accepted << " of them, an acceptance rate of "
           << accepted / 200.0 << ". Its final step size is " << step_size << "\n";
  testsupport::CapturedStandardOutput output;
  mcmc->WriteSummary();
  EXPECT_EQ(expected.str(), output.text());
}

// A chain warns when its acceptance rate cannot mix: it accepted none of its proposals, or fewer than a tenth, or
// more than four fifths, whatever it keeps of them. A normal proposal of s posterior standard deviations on a normal
// posterior is accepted at the rate (2 / pi) arctan(2 / s): proposals of about 1 on a posterior of sd 1e-6 are
// never accepted, on one of sd 0.01 rarely (1.3%), and of about 0.01 on one of sd 1 almost always (99.7%).
TEST_F(ChainTest, AChainWhoseAcceptanceRateCannotMixSaysSo) {
  const std::string too_large =
      "Its proposals are too large, or shaped badly by the covariance matrix: lower step_size (the chain ended with "
      "1; adapt_stepsize_at changes it only once the chain has accepted as many proposals as a count it lists); "
      "lower max_correlation (now 0.8), which caps the covariance's correlations and scales its variances down with "
      "them; or run a longer chain (length)";
  const std::string too_small =
      "Its proposals are too small: raise step_size (the chain ended with 1), and let the step size adapt only once "
      "the chain has accepted enough proposals to measure its acceptance rate, with counts of 100 or more in "
      "adapt_stepsize_at; or run a longer chain (length)";
  struct Case {
    const char* name;
    const char* sigma;
    double variance;
    Lines sampler;
    Mixing mixing;
  };
  const std::vector<Case> cases = {
      {"none accepted", "0.000001", 1, {"length 30", "keep 3"}, Mixing::kNoneAccepted},
      {"few accepted, every proposal kept",
       "0.01",
       1,
       {"length 2000", "keep 1", "adapt_stepsize_at 2000"},
       Mixing::kTooFewAccepted},
      {"few accepted, every third proposal kept",
       "0.01",
       1,
       {"length 2000", "keep 3", "adapt_stepsize_at 2000"},
       Mixing::kTooFewAccepted},
      {"few accepted, every 100th proposal kept",
       "0.01",
       1,
       {"length 2000", "keep 100", "adapt_stepsize_at 2000"},
       Mixing::kTooFewAccepted},
      {"most accepted", "1", 1e-4, {"length 2000", "keep 50", "adapt_stepsize_at 2000"}, Mixing::kTooManyAccepted},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SetUp();
    BuildModel(Estimated("q1", "0.5", "-10", "10", {"mcmc false"},
                         {"type normal_by_stdev", "mu 0.5", std::string("sigma ") + test.sigma}));
    Lines sampler = {"proposal_distribution normal", "step_size 1"};
    sampler.insert(sampler.end(), test.sampler.begin(), test.sampler.end());
    std::shared_ptr<testing::MCMCAccess> mcmc = Run(sampler, {{test.variance}});
    const unsigned proposals = mcmc->jumps();
    const unsigned accepted = mcmc->successful_jumps();
    const double rate = static_cast<double>(accepted) / proposals;

    ASSERT_EQ(test.mixing, mcmc::JudgeMixing({proposals, accepted}, nullptr).mixing) << accepted << " accepted";
    std::ostringstream expected;
    expected << "Warning: At line 3 of file mcmc.txt: step_size: the MCMC chain accepted ";
    if (test.mixing == Mixing::kNoneAccepted) {
      expected << "none of its " << proposals << " proposals, so every link it kept (" << mcmc->links_kept()
               << ") is its starting point, which is no sample of the posterior. " << too_large;
    } else if (test.mixing == Mixing::kTooFewAccepted) {
      expected << "only " << accepted << " of its " << proposals << " proposals, an acceptance rate of " << rate
               << ", below the tenth that a random-walk chain needs to mix (it mixes best at some 0.23 to 0.44): most "
                  "of its steps repeat the point before them, and too few differ to sample the posterior. "
               << too_large;
    } else {
      expected << accepted << " of its " << proposals << " proposals, an acceptance rate of " << rate
               << ", above the four fifths beyond which a random-walk chain crawls (it mixes best at some 0.23 to "
                  "0.44): its steps are so small that in its length it cannot have explored the posterior, and its "
                  "links hold little more than the region it started in. "
               << too_small;
    }
    testsupport::CapturedStandardOutput output;
    mcmc->WriteSummary();
    const std::size_t warning = output.text().find("Warning: ");
    ASSERT_NE(std::string::npos, warning) << output.text();
    EXPECT_EQ(expected.str() + "\n", output.text().substr(warning));
    TearDown();
  }
}

// The same posterior at sound step sizes: normal proposals of 2.4 standard deviations are accepted some 44% of the
// time, of 1 some 70%; neither chain is warned about, whatever it keeps.
TEST_F(ChainTest, AChainThatMixesIsNotWarnedAbout) {
  for (const char* step : {"step_size 2.4", "step_size 1"}) {
    for (const char* keep : {"keep 1", "keep 100"}) {
      SCOPED_TRACE(std::string(step) + ", " + keep);
      SetUp();
      BuildModel(Estimated("q1", "0.5", "-10", "10", {"mcmc false"}, {"type normal_by_stdev", "mu 0.5", "sigma 0.1"}));
      std::shared_ptr<testing::MCMCAccess> mcmc =
          Run({"proposal_distribution normal", step, keep, "length 2000", "adapt_stepsize_at 2000"}, {{0.01}});
      testsupport::CapturedStandardOutput output;
      mcmc->WriteSummary();
      EXPECT_EQ(std::string::npos, output.text().find("[WARNING]")) << output.text();
      TearDown();
    }
  }
}

// Before the chain runs it says when the fit it starts from ended otherwise than converged, and when the Hessian
// its covariance comes from is not positive definite.
TEST_F(ChainTest, BeforeItRunsTheChainSaysWhenItsFitIsNoMinimum) {
  const std::string unclear =
      "Warning: The MCMC chain starts from a fit whose search ended \"Convergence Unclear\" instead of converging "
      "at a minimum: the chain's start may be no minimum, and the covariance matrix that shapes its proposals, made "
      "from "
      "the Hessian there, not that of a minimum. See the end of the search above, and fit the model until its "
      "search converges before taking the chain for a sample of the posterior\n";
  const std::string not_positive_definite =
      "Warning: The Hessian of minimiser search at the fit the MCMC chain starts from is not positive definite: it "
      "is not the curvature of a minimum, and the covariance matrix made from it, which shapes the chain's "
      "proposals, is not that of a minimum. Fit the model until its search converges at a minimum: start the search "
      "elsewhere or allow it more evaluations, and fix or give a prior to an estimate that neither the data nor its "
      "prior determine\n";
  struct Case {
    const char* name;
    Rows hessian;
    bool converged;
    const char* ending;
    std::vector<std::string> warnings;
  };
  const std::vector<Case> cases = {
      {"converged at a minimum", {{4, 2}, {2, 3}}, true, "VUZ CONVERGENCE", {}},
      {"an ending that is not convergence", {{4, 2}, {2, 3}}, false, "Convergence Unclear", {unclear}},
      {"a Hessian flat along (1, -1)", {{1, 1}, {1, 1}}, true, "VUZ CONVERGENCE", {not_positive_definite}},
      {"both", {{1, 2}, {2, 1}}, false, "Convergence Unclear", {unclear, not_positive_definite}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SetUp();
    BuildModel(Join(Estimated("a", "0.5", "0", "1"), Estimated("b", "0.5", "0", "1")));
    std::shared_ptr<testing::MCMCAccess> mcmc = BuiltSampler({"length 1"}, {});
    auto minimiser = std::make_shared<testing::GivenCovarianceMinimiser>(Rows{{0.01, 0}, {0, 0.01}});
    minimiser->SetSearch(test.hessian, test.converged, test.ending);
    mcmc->UseMinimiser(minimiser);
    std::string output;
    {
      testsupport::CapturedStandardOutput captured;
      mcmc->Execute();
      output = captured.text();
    }
    std::string warnings;
    for (std::size_t at = output.find("Warning: "); at != std::string::npos; at = output.find("Warning: ", at + 1))
      warnings += output.substr(at, output.find('\n', at) + 1 - at);
    std::string expected;
    for (const std::string& warning : test.warnings) expected += warning;
    EXPECT_EQ(expected, warnings);
    TearDown();
  }
}

// A fit that ends flat along some estimates has them named before the chain, and first in what a chain that accepts
// too few proposals is told to do; a Hessian whose eigenvalues are all positive but 2 and 1e-10 is named as
// numerically singular, not as not positive definite.
TEST_F(ChainTest, AFlatFitIsNamedBeforeTheStepSize) {
  BuildModel(Join(Estimated("a", "0.5", "0", "1", {"mcmc false"}), Estimated("b", "0.5", "0", "1", {"mcmc false"})));
  std::shared_ptr<testing::MCMCAccess> mcmc = BuiltSampler({"length 200", "step_size 100", "adapt_stepsize_at 200"}, {});
  auto minimiser = std::make_shared<testing::GivenCovarianceMinimiser>(Rows{{0.01, 0}, {0, 0.01}});
  std::vector<const Estimate*> flat;
  for (const std::shared_ptr<Estimate>& estimate : estimates::Manager::Instance().GetEnabled())
    flat.push_back(estimate.get());
  minimiser->SetSearch({{1.0, 1.0 - 1e-10}, {1.0 - 1e-10, 1.0}}, false, "Convergence Unclear", flat);
  mcmc->UseMinimiser(minimiser);
  std::string output;
  {
    testsupport::CapturedStandardOutput captured;
    mcmc->Execute();
    mcmc->WriteSummary();
    output = captured.text();
  }
  const std::string along =
      "flat there along the estimates of " + flat[0]->parameter() + " and " + flat[1]->parameter();
  EXPECT_NE(std::string::npos, output.find(along)) << output;
  EXPECT_NE(std::string::npos, output.find("starts from is numerically singular, condition 2e+10: it")) << output;
  const std::size_t advice = output.find("The fit the chain starts from is flat along the estimates of");
  ASSERT_NE(std::string::npos, advice) << output;
  EXPECT_LT(advice, output.find("lower step_size", advice)) << output;
}

// A normal prior with mean 0.5 and standard deviation 0.1 is the whole posterior (the bounds 0 and 1 lie five
// standard deviations away and cut off a share of 6e-7). The chain's mean and variance must agree with 0.5 and
// 0.01 within four Monte Carlo standard errors, estimated from the means of 50 batches of consecutive links.
TEST_F(ChainTest, ALongChainSamplesAPosteriorKnownInClosedForm) {
  for (const char* proposal : {"normal", "t"}) {
    SCOPED_TRACE(proposal);
    SetUp();
    BuildModel(Estimated("q1", "0.5", "0", "1", {"mcmc false"}, {"type normal_by_stdev", "mu 0.5", "sigma 0.1"}));
    std::shared_ptr<testing::MCMCAccess> mcmc =
        Run({"length 20000", std::string("proposal_distribution ") + proposal}, {{0.01}});
    std::vector<double> values = ValuesOf(*mcmc, 0);
    values.erase(values.begin());

    const std::size_t batches = 50;
    const std::size_t batch_size = values.size() / batches;
    std::vector<double> batch_means(batches, 0.0);
    std::vector<double> batch_variances(batches, 0.0);
    for (std::size_t b = 0; b < batches; ++b) {
      for (std::size_t i = b * batch_size; i < (b + 1) * batch_size; ++i) {
        batch_means[b] += values[i] / batch_size;
        batch_variances[b] += (values[i] - 0.5) * (values[i] - 0.5) / batch_size;
      }
    }
    auto mean_and_error = [&](const std::vector<double>& batch) {
      double mean = 0.0;
      for (double value : batch) mean += value / batches;
      double spread = 0.0;
      for (double value : batch) spread += (value - mean) * (value - mean) / (batches - 1);
      return std::make_pair(mean, std::sqrt(spread / batches));
    };
    const auto mean = mean_and_error(batch_means);
    const auto variance = mean_and_error(batch_variances);
    // The errors must be small enough for the comparison to mean something.
    EXPECT_LT(mean.second, 0.005);
    EXPECT_LT(variance.second, 0.001);
    EXPECT_NEAR(0.5, mean.first, 4 * mean.second);
    EXPECT_NEAR(0.01, variance.first, 4 * variance.second);
    TearDown();
  }
}

}  // namespace
}  // namespace korvel
