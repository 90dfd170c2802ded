// The chain report: one line per kept link of the sampler's chain, its position, score and values in the active
// number form, at the end of an MCMC run.
#include "Reports/Children/MCMCChain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Doubles/TestReport.h"
#include "MCMC/MCMC.h"
#include "ModelFixture.h"

namespace korvel {
namespace {

// The one sampler's chain, which only a chain run would otherwise fill.
class SamplerChain : public MCMC {
 public:
  static std::vector<mcmc::ChainLink>& Of(MCMC& mcmc) { return mcmc.*&SamplerChain::chain_; }
};

mcmc::ChainLink Link(unsigned iteration, double score, const std::vector<double>& values) {
  mcmc::ChainLink link;
  link.iteration_ = iteration;
  link.score_ = score;
  for (double value : values) link.values_.push_back(value);
  return link;
}

// The fixture forgets the report, which the reports manager queues when it becomes ready.
class MCMCChainReportTest : public testing::ModelFixture {};

TEST_F(MCMCChainReportTest, EveryLinkByItsPositionWithItsScoreAndValues) {
  reports::MCMCChain report;
  report.parameters().Add("label", "chain", "t.txt", 1);
  report.parameters().Add("type", "mcmc_chain", "t.txt", 2);
  report.Validate();
  EXPECT_EQ(RunMode::kMCMC, report.run_mode());
  EXPECT_EQ(State::kFinalise, report.model_state());

  std::vector<mcmc::ChainLink>& chain = SamplerChain::Of(*MCMC::Instance());
  // The second link was kept at the 7th accepted jump; the report shows its position, 1.
  chain = {Link(0, 12.3456789, {0.25, 1000}), Link(7, 2, {0.3, 1e-7})};
  testsupport::CapturedStandardOutput output;
  report.Execute();
  report.FlushCache();
  chain.clear();

  EXPECT_EQ(
      "[chain]\n"
      "0: 12.3457(a): 0.25(a) 1000(a) \n"
      "1: 2(a): 0.3(a) 1e-07(a) \n"
      "*end\n"
      "\n"
      // Written out on standard output, every report is followed by one more line break.
      "\n",
      output.text());
}

}  // namespace
}  // namespace korvel
