// Profiles: the profiled value found from its name, the name kept in canonical form, the steps from the lower to
// the upper bound and back to the value from building, and the located errors of a name that finds nothing.
#include "Profiles/Profile.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Estimates/Manager.h"
#include "ModelFixture.h"
#include "Processes/Manager.h"
#include "Profiles/Manager.h"

namespace korvel {
namespace {

class ProfileTest : public testing::ModelFixture {
 protected:
  // One category recruited by a constant process with r0 100; the profile block follows from line 19 on.
  static std::vector<std::string> ModelWith(const std::vector<std::string>& profile) {
    std::vector<std::string> lines =
        testing::MinimalModel().Then({"@time_step one", "processes recruitment", "@recruitment recruitment",
                                      "type constant", "categories male", "proportions 1", "age 1", "r0 100", ""});
    lines.insert(lines.end(), profile.begin(), profile.end());
    return lines;
  }

  static std::shared_ptr<Profile> BuildOne(const std::vector<std::string>& profile) {
    Load(ModelWith(profile));
    testing::ModelAccess::SetRunMode(RunMode::kBasic);
    ValidateAndBuild();
    return profiles::Manager::Instance().objects().at(0);
  }

  static adouble* RecruitmentR0() {
    return processes::Manager::Instance().GetProcess("recruitment")->GetEstimable("r0");
  }
};

TEST_F(ProfileTest, TheNameIsKeptInCanonicalFormAndTheIndexSelectsNothing) {
  std::shared_ptr<Profile> profile =
      BuildOne({"@profile r0", "steps 1", "lower_bound 0", "upper_bound 1", "parameter Process[recruitment].R0(2)"});
  EXPECT_EQ("process[recruitment].r0(2)", profile->parameter());
  EXPECT_EQ(RecruitmentR0(), profile->target());
  EXPECT_EQ(100.0, profile->target()->value());
}

TEST_F(ProfileTest, WithoutAParameterLineTheLabelNamesTheValueAtTheLabelsLine) {
  std::shared_ptr<Profile> profile =
      BuildOne({"@profile process[recruitment].r0", "steps 1", "lower_bound 0", "upper_bound 1"});
  EXPECT_EQ("process[recruitment].r0", profile->parameter());
  EXPECT_EQ(RecruitmentR0(), profile->target());
  std::shared_ptr<parameterlist::Parameter> parameter = profile->parameters().Get("parameter");
  EXPECT_EQ(std::vector<std::string>{"process[recruitment].r0"}, parameter->values());
  EXPECT_EQ("t.txt", parameter->file_name());
  EXPECT_EQ(19u, parameter->line_number());
}

struct StepCase {
  std::string steps, lower_bound, upper_bound;
  // The value at each minimisation point, then one step beyond the last.
  std::vector<double> values;
};

TEST_F(ProfileTest, StepsRunFromTheLowerBoundAndTheValueFromBuildingComesBack) {
  const std::vector<StepCase> cases = {
      // Step 1 / 4 x (1 - 0) = 0.25: five points, the bounds and three between them.
      {"3", "0", "1", {0.0, 0.25, 0.5, 0.75, 1.0, 1.25}},
      // No step between: one point at each bound, the step being the whole range.
      {"0", "2", "5", {2.0, 5.0, 8.0}},
      // Bounds the wrong way round give a negative step, 1 / 2 x (0 - 1).
      {"1", "1", "0", {1.0, 0.5, 0.0, -0.5}},
  };
  for (const StepCase& test : cases) {
    SCOPED_TRACE("steps " + test.steps + " from " + test.lower_bound + " to " + test.upper_bound);
    Clear();
    std::shared_ptr<Profile> profile =
        BuildOne({"@profile p", "steps " + test.steps, "lower_bound " + test.lower_bound,
                  "upper_bound " + test.upper_bound, "parameter process[recruitment].r0"});
    adouble* r0 = RecruitmentR0();
    profile->FirstStep();
    for (std::size_t k = 0; k < test.values.size(); ++k) {
      EXPECT_NEAR(test.values[k], r0->value(), 1e-12) << "point " << k;
      profile->NextStep();
    }
    profile->RestoreOriginalValue();
    EXPECT_EQ(100.0, r0->value());
    // Every change was made in place: the process still reads the same adouble.
    EXPECT_EQ(r0, profile->target());
  }
}

TEST_F(ProfileTest, InAProfilingRunTheNameFindsItsEstimateWhateverTheCaseOfTypeAndEstimable) {
  Load(ModelWith({"@estimate process[recruitment].r0", "type uniform", "lower_bound 1", "upper_bound 200", "@profile p",
                  "steps 1", "lower_bound 0", "upper_bound 1", "parameter PROCESS[recruitment].R0"}));
  testing::ModelAccess::SetRunMode(RunMode::kProfiling);
  ValidateAndBuild();
  std::shared_ptr<Profile> profile = profiles::Manager::Instance().objects().at(0);
  estimates::Manager& estimates = estimates::Manager::Instance();
  estimates.DisableEstimate(profile->parameter());
  EXPECT_EQ(0u, estimates.GetEnabledCount());
  estimates.EnableEstimate(profile->parameter());
  EXPECT_EQ(1u, estimates.GetEnabledCount());

  // An index makes another name, which matches no estimate.
  Clear();
  Load(ModelWith({"@estimate process[recruitment].r0", "type uniform", "lower_bound 1", "upper_bound 200", "@profile p",
                  "steps 1", "lower_bound 0", "upper_bound 1", "parameter process[recruitment].r0(1)"}));
  testing::ModelAccess::SetRunMode(RunMode::kProfiling);
  EXPECT_EQ(
      "At line 27 of file t.txt: parameter: parameter process[recruitment].r0(1) is not the parameter of any "
      "estimate, so the profile has no estimate to hold fixed",
      FatalMessage([] { ValidateAndBuild(); }));
}

struct ErrorCase {
  std::string parameter;
  std::string message;
};

TEST_F(ProfileTest, ANameThatFindsNoSingleValueEndsTheRunWhereItIsWritten) {
  const std::string at = "At line 23 of file t.txt: parameter: parameter ";
  const std::vector<ErrorCase> cases = {
      {"r0", at + "r0 is not in the correct format. Correct format is object_type[label].estimable(array index)"},
      {"process[recruitment]", at + "process[recruitment] is not in the correct format. Correct format is "
                                    "object_type[label].estimable(array index)"},
      {"Process[Missing].R0", at + "process[Missing].r0 is not a valid estimable in the system"},
      {"recruitment[recruitment].r0", at + "recruitment[recruitment].r0 is not a valid estimable in the system"},
      {"process[recruitment].proportions",
       at + "process[recruitment].proportions is a list or a map of values, and a profile can only step an estimable "
            "that holds a single value"},
      {"Process[recruitment].Nothing(2)",
       "At line 23 of file t.txt: parameter: the estimable nothing is not one of process[recruitment]'s estimables "
       "(proportions, r0)"},
  };
  for (const ErrorCase& test : cases) {
    SCOPED_TRACE(test.parameter);
    Clear();
    EXPECT_EQ(test.message, FatalMessage([&] {
                BuildOne({"@profile p", "steps 1", "lower_bound 0", "upper_bound 1", "parameter " + test.parameter});
              }));
  }
}

}  // namespace
}  // namespace korvel
