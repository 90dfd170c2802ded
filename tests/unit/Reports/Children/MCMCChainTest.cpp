// The chain report: one line per kept link of the sampler's chain, its position, score and values in the active
// number form, each written as the chain keeps it, and the end line at the end of an MCMC run.
#include "Reports/Children/MCMCChain.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Doubles/TestReport.h"
#include "ModelFixture.h"

namespace korvel {
namespace {

mcmc::ChainLink Link(unsigned iteration, double score, const std::vector<double>& values) {
  mcmc::ChainLink link;
  link.iteration_ = iteration;
  link.score_ = score;
  for (double value : values) link.values_.push_back(value);
  return link;
}

// The second link was kept at the 7th proposal; the report shows its position, 1.
const mcmc::ChainLink kStart = Link(0, 12.3456789, {0.25, 1000});
const mcmc::ChainLink kSecond = Link(7, 2, {0.3, 1e-7});
const std::string kText =
    "[chain]\n"
    "0: 12.3457(a): 0.25(a) 1000(a) \n"
    "1: 2(a): 0.3(a) 1e-07(a) \n"
    "*end\n"
    "\n";

// The fixture forgets the report, which the reports manager queues when it becomes ready.
class MCMCChainReportTest : public testing::ModelFixture {
 protected:
  static std::unique_ptr<reports::MCMCChain> Report(const std::map<std::string, std::string>& keywords = {}) {
    auto report = std::make_unique<reports::MCMCChain>();
    report->parameters().Add("label", "chain", "t.txt", 1);
    report->parameters().Add("type", "mcmc_chain", "t.txt", 2);
    for (const auto& keyword : keywords) report->parameters().Add(keyword.first, keyword.second, "t.txt", 3);
    report->Validate();
    return report;
  }
};

TEST_F(MCMCChainReportTest, EveryLinkByItsPositionWithItsScoreAndValues) {
  std::unique_ptr<reports::MCMCChain> report = Report();
  EXPECT_EQ(RunMode::kMCMC, report->run_mode());
  EXPECT_EQ(State::kFinalise, report->model_state());

  testsupport::CapturedStandardOutput output;
  report->WriteLink(0, kStart);
  report->WriteLink(1, kSecond);
  EXPECT_TRUE(report->ready_for_writing());
  report->Execute();
  report->FlushCache();
  // Written out on standard output, every report is followed by one more line break.
  EXPECT_EQ(kText + "\n", output.text());
}

// Each link is written out as it is kept: the pieces add up to the text written at once, the line break after a
// report on standard output coming only after the last piece, and a file holds every link written so far.
TEST_F(MCMCChainReportTest, TheTextWrittenLinkByLinkIsTheTextWrittenAtOnce) {
  {
    std::unique_ptr<reports::MCMCChain> report = Report();
    testsupport::CapturedStandardOutput output;
    report->WriteLink(0, kStart);
    report->FlushCache();
    EXPECT_EQ("[chain]\n0: 12.3457(a): 0.25(a) 1000(a) \n", output.text());
    report->WriteLink(1, kSecond);
    report->FlushCache();
    report->Execute();
    report->FlushCache();
    EXPECT_EQ(kText + "\n", output.text());
  }

  testsupport::ScratchDirectory directory;
  const std::string file_name = directory.File("chain.txt");
  std::unique_ptr<reports::MCMCChain> report = Report({{"file_name", file_name}});
  report->WriteLink(0, kStart);
  report->FlushCache();
  report->WriteLink(1, kSecond);
  report->FlushCache();
  EXPECT_EQ("[chain]\n0: 12.3457(a): 0.25(a) 1000(a) \n1: 2(a): 0.3(a) 1e-07(a) \n", testsupport::ReadFile(file_name));
  report->Execute();
  report->FlushCache();
  EXPECT_EQ(kText, testsupport::ReadFile(file_name));
}

TEST_F(MCMCChainReportTest, AChainWithoutLinksStillGetsItsHeaderAndEndLine) {
  std::unique_ptr<reports::MCMCChain> report = Report();
  testsupport::CapturedStandardOutput output;
  report->Execute();
  report->FlushCache();
  EXPECT_EQ("[chain]\n*end\n\n\n", output.text());
}

}  // namespace
}  // namespace korvel
