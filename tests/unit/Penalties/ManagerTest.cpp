// The penalties manager and factory: the flagged amounts of a run and their reset, finding a penalty by label,
// and the "penalty" blocks that make each type.
#include "Penalties/Manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "Penalties/Children/Process.h"
#include "Penalties/Factory.h"

namespace korvel {
namespace {

class PenaltiesManagerTest : public testing::ModelFixture {
 protected:
  static std::vector<std::string> FlaggedLabels() {
    std::vector<std::string> labels;
    for (const penalties::Info& info : penalties::Manager::Instance().flagged_penalties())
      labels.push_back(info.label_);
    return labels;
  }
};

TEST_F(PenaltiesManagerTest, ABlockOfTypeProcessMakesAProcessPenalty) {
  Load({"@penalty catch_cap", "type process", "multiplier 2", "log_scale true", "@penalty other", "type Process"});
  penalties::Manager& manager = penalties::Manager::Instance();
  ASSERT_EQ(2u, manager.objects().size());
  manager.Validate();

  std::shared_ptr<penalties::Process> penalty = manager.GetProcessPenalty("catch_cap");
  ASSERT_TRUE(penalty);
  // Multiplier 2 on the log scale: 2 x (ln 100 - ln 10)^2 = 2 x (ln 10)^2.
  adouble wanted = 100.0;
  adouble allowed = 10.0;
  penalty->Trigger("fishing", wanted, allowed);
  ASSERT_EQ(1u, manager.flagged_penalties().size());
  EXPECT_NEAR(2 * std::log(10.0) * std::log(10.0), manager.flagged_penalties()[0].score_.value(), 1e-12);

  // The type line is matched in any case, the label exactly.
  EXPECT_TRUE(manager.GetProcessPenalty("other"));
  EXPECT_FALSE(manager.GetProcessPenalty("Catch_cap"));
  EXPECT_FALSE(manager.GetProcessPenalty("missing"));
}

TEST_F(PenaltiesManagerTest, TheFactoryMakesTheThreeTypesOnly) {
  Load({"@penalty cap", "type process", "@penalty average", "type vector_average", "parameter process[p].values", "k 1",
        "@penalty smooth", "type Vector_Smoothing", "parameter process[p].values"});
  penalties::Manager& manager = penalties::Manager::Instance();
  ASSERT_EQ(3u, manager.objects().size());
  EXPECT_FALSE(manager.objects()[0]->has_score());
  EXPECT_TRUE(manager.objects()[1]->has_score());
  EXPECT_TRUE(manager.objects()[2]->has_score());

  for (const char* sub_type : {"average", "vector", ""}) {
    SCOPED_TRACE(sub_type);
    EXPECT_FALSE(penalties::Factory::Create(sub_type));
  }
  EXPECT_FALSE(MakeBlock("penalties", "process"));
  EXPECT_EQ(3u, manager.objects().size());

  // A vector penalty is found by label, but never as a process penalty; labels are read when the blocks validate.
  manager.Validate();
  EXPECT_EQ(manager.objects()[1], manager.GetPenalty("average"));
  EXPECT_FALSE(manager.GetPenalty("Average"));
  EXPECT_FALSE(manager.GetProcessPenalty("average"));
  EXPECT_EQ(manager.objects()[0], manager.GetPenalty("cap"));
}

TEST_F(PenaltiesManagerTest, ARunFlagsInOrderAndAResetForgetsTheFlagsOnly) {
  Load({"@penalty cap", "type process"});
  penalties::Manager& manager = penalties::Manager::Instance();
  manager.Validate();
  std::shared_ptr<penalties::Process> penalty = manager.GetProcessPenalty("cap");
  ASSERT_TRUE(penalty);

  adouble one = 3.0;
  adouble two = 1.0;
  penalty->Trigger("fishing", one, two);
  penalty->Trigger("fishing", one, two);
  manager.FlagPenalty("other(source)", 7.0);
  EXPECT_EQ((std::vector<std::string>{"cap(fishing)", "cap(fishing)", "other(source)"}), FlaggedLabels());
  EXPECT_EQ(7.0, manager.flagged_penalties()[2].score_.value());

  manager.Reset();
  EXPECT_TRUE(manager.flagged_penalties().empty());
  EXPECT_EQ(1u, manager.objects().size());

  // The next run flags afresh: (5 - 1)^2 = 16 under a longer source label.
  adouble five = 5.0;
  penalty->Trigger("a_much_longer_fishing_label", five, two);
  ASSERT_EQ(1u, manager.flagged_penalties().size());
  EXPECT_EQ("cap(a_much_longer_fishing_label)", manager.flagged_penalties()[0].label_);
  EXPECT_EQ(16.0, manager.flagged_penalties()[0].score_.value());
}

}  // namespace
}  // namespace korvel
