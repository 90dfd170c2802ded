// The estimates manager and the two factories: the estimates made before any validates, the enabled estimates the
// run modes work on, switching estimates off and on by name, and finding one.
#include "Estimates/Manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Estimates/Creators/Factory.h"
#include "Estimates/EstimatesFixture.h"
#include "Estimates/Factory.h"

namespace korvel {
namespace {

using testing::EstimatesFixture;

class EstimatesManagerTest : public EstimatesFixture {
 protected:
  // Five estimates of the shape's values, all with the parameter text "selectivity[shape].v", then r0.
  static void RunSixEstimates() {
    Run({"@estimate", "type uniform", "parameter selectivity[shape].v", "lower_bound 0 0 0 0 0",
         "upper_bound 1 1 1 1 1", "@estimate process[recruitment].r0", "type uniform", "lower_bound 1",
         "upper_bound 2000"});
  }
  static std::vector<std::string> EnabledLabels() {
    std::vector<std::string> labels;
    for (const auto& estimate : estimates::Manager::Instance().GetEnabled()) labels.push_back(estimate->label());
    return labels;
  }
};

TEST_F(EstimatesManagerTest, WithoutEstimateBlocksThereIsNothingToEstimate) {
  Run({});
  estimates::Manager& manager = estimates::Manager::Instance();
  EXPECT_TRUE(manager.objects().empty());
  EXPECT_TRUE(manager.GetEnabled().empty());
  EXPECT_EQ(0u, manager.GetEnabledCount());
}

TEST_F(EstimatesManagerTest, EveryBlockMakesItsEstimatesBeforeAnyPriorIsChecked) {
  // The first block's prior is invalid (cv 0), but the second block's target is reported first.
  LoadWithModel({"@estimate process[recruitment].r0", "type normal", "lower_bound 1", "upper_bound 2000", "mu 1000",
                 "cv 0", "@estimate selectivity[nothing].v", "type uniform", "lower_bound 0", "upper_bound 1"});
  EXPECT_EQ(
      "At line 7 of file t.txt: parameter selectivity[nothing].v names no selectivity labelled nothing: the "
      "selectivity labels are shape, logistic",
      FatalMessage([] { ValidateAndBuild(); }));
}

TEST_F(EstimatesManagerTest, DisablingByNameSwitchesEveryMatchAndKeepsTheOrder) {
  RunSixEstimates();
  estimates::Manager& manager = estimates::Manager::Instance();
  ASSERT_EQ(6u, manager.GetEnabledCount());

  manager.DisableEstimate("Process[recruitment].R0");
  EXPECT_EQ(5u, manager.GetEnabledCount());
  EXPECT_EQ("selectivity[shape].v(5)", EnabledLabels().back());

  // Several estimates share the block's parameter text; all of them switch.
  manager.DisableEstimate("selectivity[shape].v");
  EXPECT_TRUE(manager.GetEnabled().empty());
  // A disabled estimate is still held, in its place.
  EXPECT_EQ(6u, manager.objects().size());
  EXPECT_FALSE(manager.objects()[5]->enabled());

  // A name matching nothing changes nothing: the label keeps its letter case, and an index is part of the name.
  manager.EnableEstimate("process[Recruitment].r0");
  manager.EnableEstimate("selectivity[shape].v(1)");
  EXPECT_EQ(0u, manager.GetEnabledCount());

  // Names are compared in canonical form: object type and estimable in any letter case.
  manager.EnableEstimate("Selectivity[shape].V");
  manager.EnableEstimate("PROCESS[recruitment].R0");
  EXPECT_EQ((std::vector<std::string>{"selectivity[shape].v(1)", "selectivity[shape].v(2)", "selectivity[shape].v(3)",
                                      "selectivity[shape].v(4)", "selectivity[shape].v(5)", "process[recruitment].r0"}),
            EnabledLabels());

  EXPECT_TRUE(manager.HasEstimate("selectivity[shape].V"));
  EXPECT_FALSE(manager.HasEstimate("selectivity[Shape].v"));
}

TEST_F(EstimatesManagerTest, GetEstimateGivesTheFirstMatchOrListsEveryEstimate) {
  RunSixEstimates();
  estimates::Manager& manager = estimates::Manager::Instance();
  EXPECT_EQ(manager.objects()[0], manager.GetEstimate("selectivity[shape].v"));
  EXPECT_EQ(manager.objects()[5], manager.GetEstimate("process[recruitment].r0"));

  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(manager.GetEstimate("process[recruitment].R0"));
  std::string listed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(
      "Estimate: selectivity[shape].v(1) | selectivity[shape].v\n"
      "Estimate: selectivity[shape].v(2) | selectivity[shape].v\n"
      "Estimate: selectivity[shape].v(3) | selectivity[shape].v\n"
      "Estimate: selectivity[shape].v(4) | selectivity[shape].v\n"
      "Estimate: selectivity[shape].v(5) | selectivity[shape].v\n"
      "Estimate: process[recruitment].r0 | process[recruitment].r0\n",
      listed);
}

TEST_F(EstimatesManagerTest, FactoriesMakeTheSevenPriorKindsOnly) {
  estimates::Manager& manager = estimates::Manager::Instance();
  const std::vector<std::string> kinds = {"beta",       "lognormal", "normal",     "normal_by_stdev",
                                          "normal_log", "uniform",   "uniform_log"};
  for (const std::string& kind : kinds) {
    SCOPED_TRACE(kind);
    EXPECT_TRUE(estimates::creators::Factory::Create(kind));
    EXPECT_TRUE(estimates::Factory::Create("estimate", kind));
    EXPECT_FALSE(MakeBlock("estimates", kind));
  }
  for (const char* kind : {"Normal", "normal_by_sd", ""}) {
    SCOPED_TRACE(kind);
    EXPECT_FALSE(estimates::creators::Factory::Create(kind));
    EXPECT_FALSE(estimates::Factory::Create("estimate", kind));
  }
  EXPECT_EQ(kinds.size(), manager.creators().size());
  EXPECT_EQ(kinds.size(), manager.objects().size());

  manager.RemoveAllObjects();
  EXPECT_TRUE(manager.creators().empty());
  EXPECT_TRUE(manager.objects().empty());
}

}  // namespace
}  // namespace korvel
