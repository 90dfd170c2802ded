// Profiles: the profiled value found from its name (a single value, or one element of a list), the name kept in
// canonical form, the estimate of the value if it has one, the steps from the lower to the upper bound and back to
// the value from building, and the located errors of a block whose value or bounds cannot be profiled.
#include "Profiles/Profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Estimates/Manager.h"
#include "ModelFixture.h"
#include "Processes/Manager.h"
#include "Profiles/Manager.h"
#include "Selectivities/Manager.h"

namespace korvel {
namespace {

class ProfileTest : public testing::ModelFixture {
 protected:
  // One category recruited by a constant process with r0 100, and a selectivity "shape" holding the list 0.1, 0.2,
  // 0.3; the test's blocks follow from line 22 on.
  static std::vector<std::string> ModelWith(const std::vector<std::string>& blocks) {
    std::vector<std::string> lines = testing::MinimalModel().Then(
        {"@time_step one", "processes recruitment", "@recruitment recruitment", "type constant", "categories male",
         "proportions 1", "age 1", "r0 100", "@selectivity shape", "type all_values", "v 0.1 0.2 0.3", ""});
    lines.insert(lines.end(), blocks.begin(), blocks.end());
    return lines;
  }

  static std::shared_ptr<Profile> BuildOne(const std::vector<std::string>& blocks) {
    Load(ModelWith(blocks));
    testing::ModelAccess::SetRunMode(RunMode::kBasic);
    ValidateAndBuild();
    return profiles::Manager::Instance().objects().at(0);
  }

  static adouble* RecruitmentR0() {
    return processes::Manager::Instance().GetProcess("recruitment")->GetEstimable("r0");
  }
  static adouble* ShapeValue(std::size_t position) {
    return &selectivities::Manager::Instance().GetSelectivity("shape")->GetEstimableVector("v")->at(position);
  }
};

TEST_F(ProfileTest, TheNameIsKeptInCanonicalFormAndTheIndexOfASingleValueSelectsNothing) {
  std::shared_ptr<Profile> profile =
      BuildOne({"@profile r0", "steps 1", "lower_bound 0", "upper_bound 1", "parameter Process[recruitment].R0(2)"});
  EXPECT_EQ("process[recruitment].r0(2)", profile->parameter());
  EXPECT_EQ(RecruitmentR0(), profile->target());
  EXPECT_EQ(100.0, profile->target()->value());
  EXPECT_FALSE(profile->estimate());
}

TEST_F(ProfileTest, WithoutAParameterLineTheLabelNamesTheValueAtTheLabelsLine) {
  std::shared_ptr<Profile> profile =
      BuildOne({"@profile process[recruitment].r0", "steps 1", "lower_bound 0", "upper_bound 1"});
  EXPECT_EQ("process[recruitment].r0", profile->parameter());
  EXPECT_EQ(RecruitmentR0(), profile->target());
  std::shared_ptr<parameterlist::Parameter> parameter = profile->parameters().Get("parameter");
  EXPECT_EQ(std::vector<std::string>{"process[recruitment].r0"}, parameter->values());
  EXPECT_EQ("t.txt", parameter->file_name());
  EXPECT_EQ(22u, parameter->line_number());
}

struct StepCase {
  std::string steps, lower_bound, upper_bound, parameter;
  // The profiled value is the second element of the selectivity's list, not r0.
  bool list_element;
  // The value at each minimisation point.
  std::vector<double> values;
};

TEST_F(ProfileTest, PointsRunFromTheLowerBoundToExactlyTheUpperAndTheValueFromBuildingComesBack) {
  const std::vector<StepCase> cases = {
      // 1 / 4 x (1 - 0) = 0.25 apart: five points, the bounds and three between them.
      {"3", "0", "1", "process[recruitment].r0", false, {0.0, 0.25, 0.5, 0.75, 1.0}},
      // No step between: one point at each bound.
      {"0", "2", "5", "process[recruitment].r0", false, {2.0, 5.0}},
      // Bounds the wrong way round run downwards, 1 / 2 x (0 - 1) apart.
      {"1", "1", "0", "process[recruitment].r0", false, {1.0, 0.5, 0.0}},
      // The second element of the list, stepped as a single value is: 1 / 2 x (0.6 - 0.4) = 0.1 apart.
      {"1", "0.4", "0.6", "selectivity[shape].V(2)", true, {0.4, 0.5, 0.6}},
      // Adding 1 / 9 eight times to 1 - 0 would end at -1.67e-16, and 1 less 0.8 once at 0.19999999999999996: each
      // point is worked out from its number, and the last is the bound.
      {"8",
       "1",
       "0",
       "process[recruitment].r0",
       false,
       {1.0, 8.0 / 9.0, 7.0 / 9.0, 6.0 / 9.0, 5.0 / 9.0, 4.0 / 9.0, 3.0 / 9.0, 2.0 / 9.0, 1.0 / 9.0, 0.0}},
      {"0", "1", "0.2", "process[recruitment].r0", false, {1.0, 0.2}},
      // Bounds whose difference overflows: 1 - 1e308 would be taken twice at the third point, and 1e308 - -1e308 is
      // no number. Each point is (1 - t) lower + t upper, t = k / 4.
      {"3", "1e308", "1", "process[recruitment].r0", false, {1e308, 7.5e307, 5e307, 2.5e307, 1.0}},
      {"3", "-1e308", "1e308", "process[recruitment].r0", false, {-1e308, -5e307, 0.0, 5e307, 1e308}},
  };
  for (const StepCase& test : cases) {
    SCOPED_TRACE(test.parameter + " steps " + test.steps + " from " + test.lower_bound + " to " + test.upper_bound);
    Clear();
    std::shared_ptr<Profile> profile = BuildOne({"@profile p", "steps " + test.steps, "lower_bound " + test.lower_bound,
                                                 "upper_bound " + test.upper_bound, "parameter " + test.parameter});
    adouble* value = test.list_element ? ShapeValue(1) : RecruitmentR0();
    const double built = value->value();
    EXPECT_EQ(value, profile->target());
    ASSERT_EQ(test.values.size(), profile->points());
    for (std::size_t k = 0; k < test.values.size(); ++k) {
      profile->MoveToPoint(k);
      EXPECT_NEAR(test.values[k], value->value(), 1e-15 * std::max(1.0, std::fabs(test.values[k]))) << "point " << k;
    }
    // The bounds exactly.
    profile->MoveToPoint(0);
    EXPECT_EQ(test.values.front(), value->value());
    profile->MoveToPoint(test.values.size() - 1);
    EXPECT_EQ(test.values.back(), value->value());
    profile->RestoreOriginalValue();
    EXPECT_EQ(built, value->value());
    // Every change was made in place, and only to the one value.
    EXPECT_EQ(value, profile->target());
    if (test.list_element) {
      EXPECT_EQ(0.1, ShapeValue(0)->value());
      EXPECT_EQ(0.3, ShapeValue(2)->value());
    }
  }
}

TEST_F(ProfileTest, TheEstimateOfTheValueIsFoundByTheValueItPointsAt) {
  // The estimate is named in other letter cases than the profile.
  std::shared_ptr<Profile> profile =
      BuildOne({"@estimate process[recruitment].r0", "type uniform", "lower_bound 1", "upper_bound 200", "@profile p",
                "steps 1", "lower_bound 1", "upper_bound 200", "parameter PROCESS[recruitment].R0"});
  ASSERT_TRUE(profile->estimate());
  EXPECT_EQ(RecruitmentR0(), profile->estimate()->target());

  // A block freeing the whole list gives every estimate the list's name; the profile still finds the estimate of
  // its element, and switching it off leaves the others free.
  Clear();
  profile = BuildOne({"@estimate shape", "type uniform", "parameter selectivity[shape].v", "lower_bound 0 0 0",
                      "upper_bound 1 1 1", "@profile p", "steps 1", "lower_bound 0.1", "upper_bound 0.9",
                      "parameter selectivity[shape].v(2)"});
  ASSERT_TRUE(profile->estimate());
  EXPECT_EQ(ShapeValue(1), profile->estimate()->target());
  estimates::Manager& estimates = estimates::Manager::Instance();
  estimates.DisableEstimate(*profile->estimate());
  EXPECT_EQ(2u, estimates.GetEnabledCount());
  estimates.EnableEstimate(*profile->estimate());
  EXPECT_EQ(3u, estimates.GetEnabledCount());

  // A value that is not estimated is profiled all the same, with no estimate to switch off.
  Clear();
  profile = BuildOne({"@estimate process[recruitment].r0", "type uniform", "lower_bound 1", "upper_bound 200",
                      "@profile p", "steps 1", "lower_bound 0", "upper_bound 1", "parameter selectivity[shape].v(1)"});
  EXPECT_FALSE(profile->estimate());
  EXPECT_EQ(ShapeValue(0), profile->target());
}

struct ErrorCase {
  std::vector<std::string> blocks;
  std::string message;
};

TEST_F(ProfileTest, ABlockWhoseValueOrBoundsCannotBeProfiledEndsTheRunWhereItIsWritten) {
  // The profile block at line 22, its steps at line 23, its bounds at 24 and 25 and its parameter at 26.
  auto profile = [](const std::string& parameter, const std::string& lower = "0", const std::string& upper = "1",
                    const std::string& steps = "1") {
    return std::vector<std::string>{"@profile p", "steps " + steps, "lower_bound " + lower, "upper_bound " + upper,
                                    "parameter " + parameter};
  };
  // After a profile block, an estimate block at line 27.
  auto estimated = [&](const std::string& parameter, const std::string& lower, const std::string& upper,
                       const std::vector<std::string>& estimate) {
    std::vector<std::string> blocks = profile(parameter, lower, upper);
    blocks.insert(blocks.end(), estimate.begin(), estimate.end());
    return blocks;
  };
  const std::string at = "At line 26 of file t.txt: parameter";
  const std::string format =
      " is not in the correct format. Correct format is object_type[label].estimable(array index)";
  const std::vector<ErrorCase> cases = {
      {profile("r0"), at + " r0" + format},
      {profile("process[recruitment]"), at + " process[recruitment]" + format},
      {profile("Process[Missing].R0"),
       at + " process[Missing].r0 names no process labelled Missing: the process labels are recruitment"},
      // A process kind's values are named under process.
      {profile("recruitment[recruitment].r0"),
       at + " recruitment[recruitment].r0 names the object type recruitment: the values of a @recruitment block are "
            "named under process, as process[recruitment].r0"},
      {profile("Process[recruitment].Nothing(2)"),
       at + ": the estimable nothing is not one of process[recruitment]'s estimables (proportions, r0)"},
      {profile("process[recruitment].proportions"),
       at + ": parameter process[recruitment].proportions is a map of values by key (male), and only one can be "
            "named here: add the key of one, as in process[recruitment].proportions(male)"},
      {profile("selectivity[shape].v"),
       at + ": parameter selectivity[shape].v is a list of values, and only one can be named here: add the position "
            "of one, from 1 to 3, as in selectivity[shape].v(1)"},
      {profile("selectivity[shape].v(x)"),
       at + " index x is not a position: the values of a list are named by their position, a whole number from 1"},
      {profile("selectivity[shape].v(-1)"),
       at + " index -1 is not a position: the values of a list are named by their position, a whole number from 1"},
      {profile("selectivity[shape].v(0)"), at + " index 0 is out of range 1-3"},
      {profile("selectivity[shape].v(4)"), at + " index 4 is out of range 1-3"},
      {profile("selectivity[shape].v(3:1)"),
       at + " index 3:1 names a range or a list of values, and only one value can be named here"},
      {profile("selectivity[shape].v(1,2)"),
       at + " index 1,2 names a range or a list of values, and only one value can be named here"},
      {profile("process[recruitment].proportions(female)"),
       at + " index female is no key of proportions, whose keys are male"},
      // An estimated value's profile may go only where its estimate may: q = -0.5 is no catchability.
      {estimated("process[recruitment].r0", "-0.5", "150",
                 {"@estimate process[recruitment].r0", "type uniform", "lower_bound 1", "upper_bound 200"}),
       "At line 24 of file t.txt: lower_bound (-0.5) of the profile of process[recruitment].r0 lies outside the "
       "bounds of its estimate (1 to 200)"},
      {estimated("process[recruitment].r0", "50", "250",
                 {"@estimate process[recruitment].r0", "type uniform", "lower_bound 1", "upper_bound 200"}),
       "At line 25 of file t.txt: upper_bound (250) of the profile of process[recruitment].r0 lies outside the "
       "bounds of its estimate (1 to 200)"},
      // A transformed estimate's bounds are on its own scale, the profile's on the value's: ln 1000 = 6.90776 is
      // above 5, and the bounds 3 to 5 are e^3 = 20.0855 to e^5 = 148.413 as values of r0.
      {estimated("process[recruitment].r0", "50", "1000",
                 {"@estimate process[recruitment].r0", "type uniform", "transformation log", "lower_bound 3",
                  "upper_bound 5"}),
       "At line 25 of file t.txt: upper_bound (1000) of the profile of process[recruitment].r0 lies outside the values "
       "its estimate may take. A profile's bounds are values of process[recruitment].r0 itself, and its estimate's "
       "bounds, 3 to 5 on the log scale, are 20.0855 to 148.413 as values of process[recruitment].r0"},
      {profile("process[recruitment].r0", "0", "1", "1001"),
       "At line 23 of file t.txt: steps (1001) is more than 1000, the most points a profile may take between its "
       "bounds: each point is a whole search"},
      {profile("process[recruitment].r0", "0", "1", "4294967295"),
       "At line 23 of file t.txt: steps (4294967295) is more than 1000, the most points a profile may take between "
       "its bounds: each point is a whole search"},
  };
  for (const ErrorCase& test : cases) {
    SCOPED_TRACE(test.blocks.at(4));
    Clear();
    EXPECT_EQ(test.message, FatalMessage([&] { BuildOne(test.blocks); }));
  }

  // Bounds within the estimate's, on its log scale (ln 50 = 3.91 and ln 150 = 5.01 within 3 to 5.1), and the most
  // steps, are accepted.
  Clear();
  EXPECT_EQ("no error", FatalMessage([&] {
              BuildOne(estimated("process[recruitment].r0", "50", "150",
                                 {"@estimate process[recruitment].r0", "type uniform", "transformation log",
                                  "lower_bound 3", "upper_bound 5.1"}));
            }));
  Clear();
  EXPECT_EQ("no error", FatalMessage([&] { BuildOne(profile("process[recruitment].r0", "0", "1", "1000")); }));
}

// Each run of constant recruitment divides the proportions by their sum, which must not be 0. At the profile's
// lower bound the male proportion is 0: the search can still move the female one off 0 when its estimate's bounds
// let it, and cannot when they hold it there. The recruitment block's proportions are at line 15.
TEST_F(ProfileTest, ABoundIsJudgedWithTheOtherEstimatesAnywhereWithinTheirBounds) {
  auto blocks = [](const std::string& female_upper_bound) {
    return testing::MinimalModel()
        .Categories("male female")
        .Then({"@time_step one", "processes recruitment", "@recruitment recruitment", "type constant",
               "categories male female", "proportions 0.5 0.5", "age 1", "r0 100", "@profile p", "steps 1",
               "lower_bound 0", "upper_bound 1", "parameter process[recruitment].proportions(male)",
               "@estimate process[recruitment].proportions(female)", "type uniform", "lower_bound 0",
               "upper_bound " + female_upper_bound});
  };
  Load(blocks("1"));
  ValidateAndBuild();
  TearDown();
  SetUp();
  Load(blocks("0"));
  EXPECT_EQ(
      "At line 20 of file t.txt: lower_bound (0) of the profile of process[recruitment].proportions(male), with the "
      "bounds of the estimate of process[recruitment].proportions(female), lets the search reach no value that its "
      "block accepts; nearest to it: At line 15 of file t.txt: proportions: proportions sum to 0.0, so they cannot "
      "be scaled to sum to 1.0",
      FatalMessage([] { ValidateAndBuild(); }));
}

}  // namespace
}  // namespace korvel
