// Projects: what a constant project writes into a single value, a list of years and a year map in each projection
// year, that the list and map values others point at stay where they are, that an object works out again what it
// derives from a projected value, the factory's types and the errors of a bad target.
#include "Projects/Project.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ModelFixture.h"
#include "Processes/Manager.h"
#include "Projects/Factory.h"
#include "Projects/Manager.h"
#include "Selectivities/Manager.h"
#include "Selectivities/Selectivity.h"

namespace korvel {
namespace {

constexpr unsigned kFirstProjectionYear = 2002;
constexpr unsigned kLastProjectionYear = 2005;

class ProjectTest : public testing::ModelFixture {
 protected:
  // Model years 2000 and 2001, projection years 2002 to 2005; a constant recruitment with r0 100, a Beverton-Holt
  // recruitment with a year class strength of 1 for each model year, a catch of 10 in 2000 only, a curve of three
  // values and a logistic curve with a50 2 and ato95 1. The project block follows.
  static std::vector<std::string> ModelWith(const std::vector<std::string>& project) {
    std::vector<std::string> lines = testing::MinimalModel()
                                         .ModelLine("projection_final_year 2005")
                                         .Then({"@time_step one",
                                                "processes recruitment strong",
                                                "@recruitment recruitment",
                                                "type constant",
                                                "categories male",
                                                "proportions 1",
                                                "age 1",
                                                "r0 100",
                                                "@recruitment strong",
                                                "type beverton_holt",
                                                "categories male",
                                                "proportions 1",
                                                "r0 1000",
                                                "ssb ssb",
                                                "ssb_offset 2",
                                                "ycs_values 1 1",
                                                "@derived_quantity ssb",
                                                "type abundance",
                                                "time_step one",
                                                "initialisation_time_steps one",
                                                "categories male",
                                                "selectivities shape",
                                                "@mortality fishing",
                                                "type event",
                                                "categories male",
                                                "selectivities shape",
                                                "years 2000",
                                                "catches 10",
                                                "@selectivity shape",
                                                "type all_values",
                                                "v 0.5 0.6 0.7",
                                                "@selectivity fishery",
                                                "type logistic",
                                                "a50 2",
                                                "ato95 1"});
    lines.insert(lines.end(), project.begin(), project.end());
    return lines;
  }
  // The location of the "parameter" line of a project block whose type line follows its header.
  static std::string ParameterLocation() {
    return "At line " + std::to_string(ModelWith({}).size() + 3) + " of file t.txt: parameter";
  }

  static void LoadAndBuild(const std::vector<std::string>& project, RunMode::Type run_mode) {
    Load(ModelWith(project));
    testing::ModelAccess::SetRunMode(run_mode);
    ValidateAndBuild();
  }

  // The projection driver's calls: the year becomes the current year, then the projects update for it.
  static void RunProjectionYears() {
    for (unsigned year = kFirstProjectionYear; year <= kLastProjectionYear; ++year) {
      testing::ModelAccess::SetCurrentYear(year);
      projects::Manager::Instance().Update(year);
    }
  }

  static base::Object& Process(const std::string& label) { return *processes::Manager::Instance().GetProcess(label); }
};

struct SingleCase {
  std::vector<std::string> years_line;
  // r0 after the update of each projection year, 2002 to 2005.
  std::vector<double> r0;
};

TEST_F(ProjectTest, ASingleValueTakesTheValueInItsYearsAndItsValueFromBuildingInTheOthers) {
  const std::vector<SingleCase> cases = {
      {{}, {500, 500, 500, 500}},
      {{"years 2002 2004"}, {500, 100, 500, 100}},
      // Model years and later years never match a projection year.
      {{"years 1999 2000 2006"}, {100, 100, 100, 100}},
  };
  for (const SingleCase& test : cases) {
    SCOPED_TRACE(test.years_line.empty() ? "no years" : test.years_line[0]);
    Clear();
    std::vector<std::string> project = {"@project high_r0", "type constant", "parameter process[recruitment].r0",
                                        "value 500"};
    project.insert(project.end(), test.years_line.begin(), test.years_line.end());
    LoadAndBuild(project, RunMode::kProjection);

    adouble* r0 = Process("recruitment").GetEstimable("r0");
    std::vector<double> seen;
    for (unsigned year = kFirstProjectionYear; year <= kLastProjectionYear; ++year) {
      testing::ModelAccess::SetCurrentYear(year);
      projects::Manager::Instance().Update(year);
      seen.push_back(r0->value());
    }
    EXPECT_EQ(test.r0, seen);
    // Assigned in place: the process still holds the same adouble.
    EXPECT_EQ(r0, Process("recruitment").GetEstimable("r0"));
  }
}

TEST_F(ProjectTest, AListOfYearsGrowsByOneValuePerProjectionYearWithoutMovingItsValues) {
  LoadAndBuild(
      {"@project strong", "type constant", "parameter process[strong].ycs_values", "value 9", "years 2002 2004"},
      RunMode::kProjection);
  std::vector<adouble>* ycs = Process("strong").GetEstimableVector("ycs_values");
  // Where an estimate made during validation would point.
  const adouble* first_value = &ycs->front();

  RunProjectionYears();

  std::vector<double> values;
  for (const adouble& value : *ycs) values.push_back(value.value());
  EXPECT_EQ((std::vector<double>{1, 1, 9, 0, 9, 0}), values);
  EXPECT_EQ(first_value, &ycs->front());
}

TEST_F(ProjectTest, TwoProjectsOnOneListEachHaveRoomForTheirYears) {
  LoadAndBuild({"@project first", "type constant", "parameter process[strong].ycs_values", "value 1", "@project second",
                "type constant", "parameter process[strong].ycs_values", "value 2"},
               RunMode::kProjection);
  std::vector<adouble>* ycs = Process("strong").GetEstimableVector("ycs_values");
  const adouble* first_value = &ycs->front();

  RunProjectionYears();

  ASSERT_EQ(2u + 2 * 4, ycs->size());
  EXPECT_EQ(1.0, (*ycs)[2].value());
  EXPECT_EQ(2.0, (*ycs)[3].value());
  EXPECT_EQ(first_value, &ycs->front());
}

TEST_F(ProjectTest, ACurveFollowsItsProjectedParameterInTheProjectsYearsOnly) {
  LoadAndBuild({"@project younger", "type constant", "parameter selectivity[fishery].a50", "value 1", "years 2003"},
               RunMode::kProjection);
  Selectivity& curve = *selectivities::Manager::Instance().GetSelectivity("fishery");
  // 1 / (1 + 19^((a50 - age) / ato95)) with ato95 1: at a50 2, 1 / 20 at age 1 and 1 / 2 at age 2; at a50 1,
  // 1 / 2 and 1 / (1 + 1 / 19) = 19 / 20.
  const std::map<unsigned, std::pair<double, double>> expected = {
      {2002, {0.05, 0.5}}, {2003, {0.5, 0.95}}, {2004, {0.05, 0.5}}};
  for (const auto& year : expected) {
    SCOPED_TRACE(year.first);
    testing::ModelAccess::SetCurrentYear(year.first);
    projects::Manager::Instance().Update(year.first);
    EXPECT_NEAR(year.second.first, curve.GetResult(1).value(), 1e-15);
    EXPECT_NEAR(year.second.second, curve.GetResult(2).value(), 1e-15);
  }
}

TEST_F(ProjectTest, AYearMapGetsTheEntryOfEveryProjectionYear) {
  LoadAndBuild({"@project catch", "type constant", "parameter process[fishing].catches", "value 25", "years 2003 2005"},
               RunMode::kProjection);
  std::map<unsigned, adouble>* catches = Process("fishing").GetEstimableUMap("catches");
  RunProjectionYears();

  std::map<unsigned, double> values;
  for (const auto& entry : *catches) values[entry.first] = entry.second.value();
  EXPECT_EQ((std::map<unsigned, double>{{2000, 10}, {2002, 0}, {2003, 25}, {2004, 0}, {2005, 25}}), values);
}

TEST_F(ProjectTest, OutsideAProjectionRunAProjectChangesNothingWhenItBuilds) {
  LoadAndBuild({"@project catch", "type constant", "parameter process[fishing].catches", "value 25", "@project strong",
                "type constant", "parameter process[strong].ycs_values", "value 9"},
               RunMode::kBasic);
  EXPECT_EQ(1u, Process("fishing").GetEstimableUMap("catches")->size());
  EXPECT_EQ(2u, Process("strong").GetEstimableVector("ycs_values")->size());
}

struct ErrorCase {
  std::string parameter;
  std::string message;
};

TEST_F(ProjectTest, ATargetThatCannotBeProjectedEndsTheRunInAnyRunMode) {
  const std::string at = ParameterLocation();
  const std::vector<ErrorCase> cases = {
      {"r0", at + " r0 is not in the correct format. Correct format is object_type[label].estimable(array index)"},
      // The text is kept as written, and separated from the location by a single blank; what is wrong with it is
      // named with what it may be instead.
      {"Process[Missing].R0", at + " Process[Missing].R0 names no process labelled Missing: the process labels are "
                                   "recruitment, strong, fishing"},
      {"observation[o1].q", at + " observation[o1].q names the object type observation, whose values cannot be "
                                 "named: the object types whose values can are catchability, process, selectivity"},
      {"process[recruitment].proportions",
       "The estimable you have provided for use in a projection: process[recruitment].proportions is not a type that "
       "is supported for projection modification"},
      {"Process[recruitment].Nothing",
       at + ": the estimable nothing is not one of process[recruitment]'s estimables (proportions, r0)"},
      // A list by age, though the curve fills it only after the projects have validated.
      {"selectivity[shape].v", at + ": selectivity[shape].v is a list that is not read by year (its values belong "
                                    "to categories or ages), so a project, which adds one value per projection "
                                    "year, cannot change it"},
  };
  for (const ErrorCase& test : cases) {
    SCOPED_TRACE(test.parameter);
    Clear();
    EXPECT_EQ(
        test.message, FatalMessage([&] {
          LoadAndBuild({"@project p", "type constant", "parameter " + test.parameter, "value 1"}, RunMode::kBasic);
        }));
  }
}

TEST_F(ProjectTest, UpdatingBeforeBuildingIsACodingError) {
  std::shared_ptr<Project> project = projects::Factory::Create("constant");
  ASSERT_TRUE(project);
  EXPECT_EQ("A project is updated before it was built", FatalMessage([&] { project->Update(2002); }));
}

TEST_F(ProjectTest, TheFactoryMakesConstantProjectsFromEitherBlockType) {
  EXPECT_TRUE(MakeBlock("project", "constant"));
  EXPECT_TRUE(MakeBlock("projects", "constant"));
  EXPECT_EQ(2u, projects::Manager::Instance().objects().size());
  EXPECT_FALSE(MakeBlock("project", "linear"));
  EXPECT_FALSE(MakeBlock("project", ""));
  EXPECT_FALSE(MakeBlock("simulate", "constant"));
  EXPECT_EQ(2u, projects::Manager::Instance().objects().size());
}

}  // namespace
}  // namespace korvel
