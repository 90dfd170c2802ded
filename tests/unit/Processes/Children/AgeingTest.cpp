// Ageing: numbers move up one age by the proportion of the running time step, the oldest age keeps what leaves it
// only with a plus group, and the build checks the proportions against the time steps that list the process.
#include "Processes/Children/Ageing.h"

#include <adolc/interfaces.h>
#include <adolc/taping.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "Processes/ProcessFixture.h"

namespace korvel {
namespace {

using Numbers = std::vector<double>;

class AgeingTest : public testing::ProcessFixture {};

TEST_F(AgeingTest, MovesTheProportionUpOneAge) {
  struct Case {
    const char* name;
    std::vector<std::string> proportions;
    bool age_plus;
    Numbers expected;
  };
  // Ages 1 to 3 holding 10, 20, 30. With p = 0.5: age 1 keeps 5; age 2 keeps 10 and gains 5; age 3 keeps 15 and
  // gains 10, and with the plus group gets back the 15 that left it.
  const Case cases[] = {
      {"half, plus group", {"0.5"}, true, {5, 15, 40}},
      {"half, no plus group", {"0.5"}, false, {5, 15, 25}},
      {"whole, plus group", {}, true, {0, 10, 50}},
      {"whole, no plus group", {}, false, {0, 10, 20}},
      {"none", {"0"}, true, {10, 20, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    LoadModel(2000, 2001, 1, 3, c.age_plus, {"one"});
    AddTimeStep("one", {"ageing"});
    std::vector<testing::Line> lines = {{"categories", {"male", "female"}}};
    if (!c.proportions.empty()) lines.push_back({"time_step_proportions", c.proportions});
    AddProcess("ageing", "", "ageing", lines);
    Build();
    SetNumbers("male", {10, 20, 30});
    SetNumbers("female", {10, 20, 30});

    RunYear(2000);
    testing::ExpectNumbers(c.expected, Values("male"));
    testing::ExpectNumbers(c.expected, Values("female"));
  }
}

// A whole age class moves by handing on where the numbers are kept, so the tape of a year holds no copy: replayed
// at other numbers it moves those, and its length does not grow with the ages but for their own inputs and outputs.
TEST_F(AgeingTest, AWholeMoveOnTheTapeMovesOtherNumbersAndCopiesNothing) {
  struct Case {
    const char* name;
    bool age_plus;
  };
  const Case cases[] = {{"plus group", true}, {"no plus group", false}};
  constexpr short kTag = 103;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The operations of a year's tape over the ages, and its outputs at 1, 2, ..., ages at numbers 10, 20, ...
    const auto tape_year = [&c](unsigned ages, std::vector<double>& replayed) {
      Clear();
      LoadModel(2000, 2000, 1, ages, c.age_plus, {"one"});
      AddTimeStep("one", {"ageing"});
      AddProcess("ageing", "", "ageing", {{"categories", {"male", "female"}}});
      Build();
      std::vector<adouble>& numbers = PartitionNumbers("male");
      trace_on(kTag);
      for (std::size_t i = 0; i < ages; ++i) numbers[i] <<= 10.0 * static_cast<double>(i + 1);
      RunYear(2000);
      std::vector<double> outputs(ages, 0.0);
      for (std::size_t i = 0; i < ages; ++i) numbers[i] >>= outputs[i];
      trace_off();
      std::vector<double> point(ages);
      for (std::size_t i = 0; i < ages; ++i) point[i] = static_cast<double>(i + 1);
      replayed.assign(ages, 0.0);
      EXPECT_GE(zos_forward(kTag, static_cast<int>(ages), static_cast<int>(ages), 0, point.data(), replayed.data()), 0);
      std::size_t stats[STAT_SIZE] = {};
      tapestats(kTag, stats);
      removeTape(kTag, ADOLC_REMOVE_COMPLETELY);
      return stats[NUM_OPERATIONS];
    };
    std::vector<double> replayed;
    const std::size_t few = tape_year(4, replayed);
    // Ages 1 to 4 held 1, 2, 3, 4: each moves up one, and the oldest keeps its own only with a plus group.
    testing::ExpectNumbers(c.age_plus ? Numbers{0, 1, 2, 7} : Numbers{0, 1, 2, 3}, replayed);
    const std::size_t many = tape_year(40, replayed);
    // Each of the 36 ages more is one input and one output on the tape; copies would add one for each of them in
    // each of the two categories.
    EXPECT_EQ(few + 2 * 36, many);
    EXPECT_EQ(c.age_plus ? 40.0 + 39.0 : 39.0, replayed[39]);
    EXPECT_EQ(0.0, replayed[0]);
  }
}

TEST_F(AgeingTest, EachTimeStepUsesItsOwnProportion) {
  LoadModel(2000, 2000, 1, 3, false, {"one", "two", "three"});
  AddTimeStep("one", {"ageing"});
  // A time step needs a process: "females" ages the females, which hold no fish.
  AddTimeStep("two", {"females"});
  AddTimeStep("three", {"ageing"});
  AddProcess("ageing", "", "ageing", {{"categories", {"male"}}, {"time_step_proportions", {"0.25", "0.75"}}});
  AddProcess("ageing", "", "females", {{"categories", {"female"}}});
  Build();
  SetNumbers("male", {100, 0, 0});

  RunYear(2000);
  // Step one, p = 0.25: 75, 25, 0. Step three, p = 0.75: age 1 keeps 18.75; age 2 keeps 6.25 and gains 56.25;
  // age 3 gains 18.75, and the 0 leaving it is dropped.
  testing::ExpectNumbers({18.75, 62.5, 18.75}, Values("male"));
  testing::ExpectNumbers({0, 0, 0}, Values("female"));
}

TEST_F(AgeingTest, RunsWithTheProportionOfTheStepDuringInitialisation) {
  LoadModel(2000, 2000, 1, 3, true, {"one"});
  AddTimeStep("one", {"ageing"});
  AddProcess("ageing", "", "ageing", {{"categories", {"male"}}, {"time_step_proportions", {"0.5"}}});
  Build();
  SetNumbers("male", {10, 20, 30});

  RunInitialisationYear({"ageing"});
  testing::ExpectNumbers({5, 15, 40}, Values("male"));
}

TEST_F(AgeingTest, RefusesWhatItCannotRun) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> time_steps;
    std::vector<testing::Line> lines;
    std::string expected;
  };
  const Case cases[] = {
      {"unknown category",
       {{"ageing"}},
       {{"categories", {"male", "juvenile"}}},
       "At line 21 of file korvel.txt: categories names no category labelled juvenile: the category labels are male, "
       "female"},
      {"one proportion by default, two steps",
       {{"ageing"}, {"ageing"}},
       {{"categories", {"male"}}},
       "At line 0 of file : the process ageing has no time_step_proportions, which it then takes to be one value for "
       "the one time step that runs it, but 2 time steps run it (step_1, step_2): give time_step_proportions, one "
       "value per time step that runs it, in the model's order"},
      {"two proportions, one step",
       {{"ageing"}, {"females"}},
       {{"categories", {"male"}}, {"time_step_proportions", {"0.5", "0.5"}}},
       "At line 22 of file korvel.txt: time_step_proportions: 2 values are given, one per time step that runs the "
       "process ageing, but 1 time step runs it (step_1)"},
      {"listed in no time step",
       {{"females"}},
       {{"categories", {"male"}}},
       "At line 0 of file : the process ageing is run by no time step, so it would change nothing: list it in the "
       "processes of a time step (the model's time steps are step_1)"},
      {"proportion above 1",
       {{"ageing"}, {"ageing"}},
       {{"categories", {"male"}}, {"time_step_proportions", {"1.0", "1.5"}}},
       "At line 22 of file korvel.txt: time_step_proportions value (1.5) must be in the range 0.0-1.0"},
      {"proportion below 0",
       {{"ageing"}, {"ageing"}},
       {{"categories", {"male"}}, {"time_step_proportions", {"-0.1", "0.0"}}},
       "At line 22 of file korvel.txt: time_step_proportions value (-0.1) must be in the range 0.0-1.0"},
      {"a step listing the process twice counts once",
       {{"ageing", "ageing"}},
       {{"categories", {"male"}}, {"time_step_proportions", {"0.5", "0.5"}}},
       "At line 22 of file korvel.txt: time_step_proportions: 2 values are given, one per time step that runs the "
       "process ageing, but 1 time step runs it (step_1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    std::vector<std::string> step_labels;
    for (std::size_t i = 0; i < c.time_steps.size(); ++i) step_labels.push_back("step_" + std::to_string(i + 1));
    LoadModel(2000, 2000, 1, 3, false, step_labels);
    for (std::size_t i = 0; i < c.time_steps.size(); ++i) AddTimeStep(step_labels[i], c.time_steps[i]);
    AddProcess("ageing", "", "ageing", c.lines);
    // Fills the steps that do not list "ageing"; built after it, so its own checks come second.
    AddProcess("ageing", "", "females", {{"categories", {"female"}}});
    EXPECT_EQ(c.expected, BuildError());
  }
}

TEST_F(AgeingTest, AnInitialisationStepThatDoesNotListTheProcessHasNoProportion) {
  LoadModel(2000, 2000, 1, 3, false, {"one", "two"});
  AddTimeStep("one", {"females"});
  AddTimeStep("two", {"ageing"});
  AddProcess("ageing", "", "ageing", {{"categories", {"male"}}});
  AddProcess("ageing", "", "females", {{"categories", {"female"}}});
  Build();
  try {
    RunInitialisationYear({"ageing"});
    ADD_FAILURE() << "no error";
  } catch (const utilities::FatalError& error) {
    EXPECT_EQ("The ageing process ageing has no proportion for the time step of index 0, which does not list it",
              std::string(error.what()));
    EXPECT_NE(std::string::npos, error.block().find("A coding error"));
  }
}

}  // namespace
}  // namespace korvel
