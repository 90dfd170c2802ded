// The iterative phase: each time step's process list for the phase (its processes, then the insertions, then
// the exclusions), which lists a run uses, and the messages for insertions and exclusions that do not fit.
#include "InitialisationPhases/Children/Iterative.h"

#include <gtest/gtest.h>

#include "AnnualCycleFixture.h"

namespace korvel {
namespace {

using Lines = std::vector<std::string>;

// Step one runs grow then catch, step two grow, catch, grow; spawn and tag belong to no step.
class IterativeTest : public testing::AnnualCycleFixture {
 protected:
  void SetUp() override {
    AnnualCycleFixture::SetUp();
    AddGrowAndCatch();
    AddProcess("spawn");
    AddProcess("tag");
  }

  // The phase block comes first, so its keywords sit at lines 3 and 4 of "t.txt".
  static Lines Configuration(const Lines& phase_lines, const std::string& listed_phases = "p") {
    Lines lines = Join({"@initialisation_phase p", "years 1"}, phase_lines);
    return Join(lines, Join(ModelLines("one two", listed_phases),
                            {"@time_step one", "processes grow catch", "@time_step two", "processes grow catch grow"}));
  }
  static Lines PhaseList(const std::string& time_step) {
    return timesteps::Manager::Instance().GetTimeStep(time_step)->GetInitialisationProcessLabels("p");
  }
};

TEST_F(IterativeTest, InsertionsThenExclusionsMakeEachStepsList) {
  struct Case {
    const char* name;
    Lines phase_lines;
    Lines step_one;
    Lines step_two;
  };
  const std::vector<Case> cases = {
      {"no changes", {}, {"grow", "catch"}, {"grow", "catch", "grow"}},
      {"before the target",
       {"insert_processes one(catch)=spawn"},
       {"grow", "spawn", "catch"},
       {"grow", "catch", "grow"}},
      {"no target goes first", {"insert_processes one=spawn"}, {"spawn", "grow", "catch"}, {"grow", "catch", "grow"}},
      {"empty parentheses go first",
       {"insert_processes one()=spawn"},
       {"spawn", "grow", "catch"},
       {"grow", "catch", "grow"}},
      {"before the first of a repeated target",
       {"insert_processes two(grow)=spawn"},
       {"grow", "catch"},
       {"spawn", "grow", "catch", "grow"}},
      {"insertions in their order",
       {"insert_processes one(catch)=spawn one(spawn)=tag"},
       {"grow", "tag", "spawn", "catch"},
       {"grow", "catch", "grow"}},
      {"exclusion removes every occurrence in every step", {"exclude_processes grow"}, {"catch"}, {"catch"}},
      {"an inserted process can be excluded again",
       {"insert_processes two=spawn", "exclude_processes spawn catch"},
       {"grow"},
       {"grow", "grow"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Build(Configuration(c.phase_lines));
    EXPECT_EQ(c.step_one, PhaseList("one"));
    EXPECT_EQ(c.step_two, PhaseList("two"));
  }
}

// One phase excludes grow and inserts tag; the next phase and the model years still run the steps as configured.
TEST_F(IterativeTest, ChangesBelongToTheirPhaseOnly) {
  Lines lines = Configuration({"insert_processes one(catch)=tag", "exclude_processes grow"}, "p q");
  lines = Join(lines, {"@initialisation_phase q", "years 1"});
  Build(lines);
  Model::Instance()->Iterate();

  const Lines expected = {"phase 0 (last 0) step 0: tag",
                          "phase 0 (last 0) step 0: catch",
                          "phase 0 (last 0) step 1: catch",
                          "phase 1 (last 0) step 0: grow",
                          "phase 1 (last 0) step 0: catch",
                          "phase 1 (last 0) step 1: grow",
                          "phase 1 (last 0) step 1: catch",
                          "phase 1 (last 0) step 1: grow",
                          "2000 step 0: grow",
                          "2000 step 0: catch",
                          "2000 step 1: grow",
                          "2000 step 1: catch",
                          "2000 step 1: grow"};
  ASSERT_LE(expected.size(), log_.size());
  EXPECT_EQ(expected, Lines(log_.begin(), log_.begin() + expected.size()));
}

// A phase may run as many years as a model, 100,000, and no more.
TEST_F(IterativeTest, YearsStopAtTheModelsLimit) {
  const std::string refused = " is more than 100000, the most years a model or an initialisation phase may run";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"100000", "no error"},
      {"100001", "At line 2 of file t.txt: years: years (100001)" + refused},
      {"4294967295", "At line 2 of file t.txt: years: years (4294967295)" + refused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    SetUp();
    Lines lines = Configuration({});
    lines[1] = "years " + c.first;
    EXPECT_EQ(c.second, BuildError(lines));
  }
}

TEST_F(IterativeTest, InsertionsAndExclusionsThatDoNotFitAreErrors) {
  struct Case {
    Lines phase_lines;
    std::string message;
  };
  const std::string format = " does not match the format time_step(process)=new_process";
  const std::vector<Case> cases = {
      {{"insert_processes one(grow)(catch)=spawn"},
       "At line 3 of file t.txt: insert_processes value one(grow)(catch)=spawn" + format + " = 4"},
      {{"insert_processes spawn"}, "At line 3 of file t.txt: insert_processes value spawn" + format + " = 1"},
      // A trailing separator leaves the new process empty.
      {{"insert_processes one(grow)"},
       "At line 3 of file t.txt: insert_processes value one(grow)" + format +
           ": the time step and the new process must both be given"},
      {{"insert_processes one(tag)=spawn"},
       "At line 3 of file t.txt: insert_processes process tag does not exist in "
       "time step one, which runs grow, catch in this phase"},
      // The target is looked for in the phase's list, which the earlier insertion has already changed.
      {{"insert_processes one=tag one(tag)=spawn"}, "no error"},
      {{"insert_processes three=spawn"},
       "At line 3 of file t.txt: insert_processes value three=spawn names no time step labelled three: the time "
       "step labels are one, two"},
      {{"exclude_processes tga"},
       "At line 3 of file t.txt: exclude_processes process tga does not exist in any "
       "time steps to be excluded. Please check your spelling: the processes the phase runs are grow, catch"},
      // An inserted process counts for the exclusions; the label that matches nothing is the one named.
      {{"insert_processes one(grow)=spawn", "exclude_processes grow spawn tag"},
       "At line 4 of file t.txt: exclude_processes process tag does not exist in any time steps to be excluded. "
       "Please check your spelling: the processes the phase runs are catch"},
      {{"insert_processes one=nothing"},
       "At line 3 of file t.txt: insert_processes value one=nothing names no process labelled nothing: the process "
       "labels are grow, catch, spawn, tag"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase_lines.front());
    SetUp();
    EXPECT_EQ(c.message, BuildError(Configuration(c.phase_lines)));
  }

  // A phase that is defined but not listed still builds, so its mistakes are still found.
  SetUp();
  EXPECT_EQ(
      "At line 3 of file t.txt: exclude_processes process tga does not exist in any time steps to be "
      "excluded. Please check your spelling: the processes the phase runs are grow, catch",
      BuildError(Configuration({"exclude_processes tga"}, "")));
}

}  // namespace
}  // namespace korvel
