// Proportions-at-age observations: the checks and the reading of the observed values, the expected numbers by age
// cell at a time step and around a process, the normalising and scoring after the model years, and simulation.
#include "Observations/Children/ProportionsAtAge/ProportionsAtAge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Observations/Children/ProcessProportionsAtAge.h"
#include "Observations/Children/TimeStepProportionsAtAge.h"
#include "Observations/Manager.h"
#include "Observations/ObservationFixture.h"

namespace korvel {
namespace {

using Texts = std::vector<std::string>;

// The fixture's model: ages 1 to 3 in 2000 and 2001, categories male and female, one time step whose only process
// halves every number, selectivities "flat" (1) and "half" (0.5).
class ProportionsAtAgeTest : public testing::ObservationFixture {
 protected:
  // A time-step observation of male at ages 1 to 3 in 2000, changed line by line: "keyword values" replaces the line
  // of that keyword or is added at the end; "-keyword" drops the line.
  static Texts Block(const Texts& changes = {}) {
    Texts block = {"@observation paa", "type proportions_at_age", "time_step one", "likelihood multinomial",
                   "categories male",  "selectivities flat",      "min_age 1",     "max_age 3",
                   "year 2000",        "obs 0.2 0.3 0.5",         "error_value 10"};
    for (const std::string& change : changes) {
      const bool drop = change[0] == '-';
      const std::string keyword = change.substr(drop ? 1 : 0, change.find(' ') - (drop ? 1 : 0));
      bool found = false;
      for (std::size_t i = 1; i < block.size(); ++i) {
        if (block[i].compare(0, keyword.size() + 1, keyword + " ") != 0) continue;
        found = true;
        if (drop)
          block.erase(block.begin() + i);
        else
          block[i] = change;
        break;
      }
      if (!found && !drop) block.push_back(change);
    }
    return block;
  }

  void StartAgain() {
    Clear();
    ClearObservations();
  }

  // Builds the block, runs the year 2000 with the standard numbers, then the end-of-run scoring.
  void RunAndScore(const Texts& block) {
    LoadAndBuild(block);
    SetStandardNumbers();
    RunYear(2000);
    observations::Manager::Instance().CalculateScores();
  }

  static std::vector<double> Observed(unsigned year) {
    std::vector<double> values;
    for (const observations::Comparison& comparison : TheObservation()->comparisons().at(year))
      values.push_back(comparison.observed.value());
    return values;
  }

  static void ExpectNear(const std::vector<double>& expected, const std::vector<double>& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(expected[i], actual[i], 1e-9) << "entry " << i;
  }
};

TEST_F(ProportionsAtAgeTest, ValidationAndBuildRefuseBadValuesWithLocatedMessages) {
  struct Case {
    Texts changes;
    std::string keyword;  // whose location opens the message
    std::string message;  // after the location and ": "
  };
  const Case cases[] = {
      {{"min_age 0", "obs 0.2 0.3 0.5 0"}, "min_age", "min_age (0) is less than the model's min_age (1)"},
      {{"max_age 4", "obs 0.2 0.3 0.5 0"}, "max_age", "max_age (4) is greater than the model's max_age (3)"},
      {{"process_error -1"}, "process_error", "process_error (-1) cannot be less than 0.0"},
      {{"delta -0.5"}, "delta", "delta (-0.5) cannot be less than 0.0"},
      // Two collections of three ages need six values. The obs count is checked first, against the ages and the
      // collections, so that a value missing from obs blames obs and not the error values that match the ages.
      {{"categories male female", "selectivities flat flat", "obs 0.1 0.1 0.1 0.1 0.1", "error_value 1 2 3 4 5 6"},
       "obs",
       "5 values are given, but obs takes one per category collection and age: 2 collections x 3 ages (min_age 1 to "
       "max_age 3) = 6 values"},
      {{"categories male female", "selectivities flat flat", "obs 0.1 0.1 0.1 0.1 0.1"},
       "obs",
       "5 values are given, but obs takes one per category collection and age: 2 collections x 3 ages (min_age 1 to "
       "max_age 3) = 6 values"},
      {{"categories male female", "selectivities flat flat", "obs 0.1 0.1 0.1 0.1 0.1 0.5", "error_value 1 2 3 4 5"},
       "error_value",
       "5 values are given, but error_value takes one for all obs values or one per obs value: 1 or 6 values"},
      {{"min_age 3", "max_age 2"}, "max_age", "max_age (2) is less than min_age (3)"},
      {{"likelihood lognormal", "error_value 0.2 0 0.2"},
       "error_value",
       "error_value (0) cannot be equal to or less than 0.0"},
      {{"error_value 10 -1 10"}, "error_value", "error_value (-1) cannot be less than 0.0"},
      // A multinomial sample of size 0 would score nothing and simulate only zeros.
      {{"error_value 10 0 10"},
       "error_value",
       "error_value (0) cannot be equal to 0.0 with the multinomial likelihood"},
      // The lognormal likelihood takes the logarithm of every observed proportion.
      {{"likelihood lognormal", "error_value 0.2", "obs 0.5 0 0.5"},
       "obs",
       "obs_ value (0) at index 2 cannot be equal to or less than 0.0 with the lognormal likelihood"},
      {{"likelihood lognormal", "error_value 0.2", "obs 0.6 0.6 -0.2"},
       "obs",
       "obs_ value (-0.2) at index 3 cannot be equal to or less than 0.0 with the lognormal likelihood"},
      {{"likelihood normal"},
       "likelihood",
       "likelihood normal is not supported by the proportions at age observation, which takes lognormal or "
       "multinomial"},
      {{"likelihood none"},
       "likelihood",
       "likelihood none is not supported by the proportions at age observation, which takes lognormal or "
       "multinomial"},
      {{"obs 0.2 x 0.5"}, "obs", "the value x at position 2 is not a number"},
      // A total of 0 is outside the tolerance but cannot be scaled to 1.
      {{"obs 0 0 0"}, "obs", "obs total (0) exceeds tolerance and cannot be auto-scaled to 1.0"},
      // Scaling by a negative total would flip every sign; a tolerance wide enough to take it changes nothing.
      {{"obs -0.2 -0.3 0.1"}, "obs", "obs total (-0.4) is less than 0.0 and cannot be auto-scaled to 1.0"},
      {{"obs -0.2 -0.3 0.1", "tolerance 5"},
       "obs",
       "obs total (-0.4) is less than 0.0 and cannot be auto-scaled to 1.0"},
      {{"time_step_proportion 1.5"}, "time_step_proportion", "time_step_proportion (1.5) must be between 0.0 and 1.0"},
      {{"time_step_proportion -0.1"},
       "time_step_proportion",
       "time_step_proportion (-0.1) must be between 0.0 and 1.0"},
      {{"type process_proportions_at_age", "process halve", "process_proportion 1.5"},
       "process_proportion",
       "process_proportion (1.5) must be between 0.0 and 1.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.changes.front());
    StartAgain();
    const std::string error = BuildError(Block(c.changes));
    EXPECT_EQ(Location(c.keyword) + ": " + c.message, error);
  }

  // The missing time step or process is named after the location, with the labels of its kind.
  StartAgain();
  EXPECT_EQ(Location("time_step") + " names no time step labelled two: the time step labels are one",
            BuildError(Block({"time_step two"})));
  StartAgain();
  EXPECT_EQ(Location("process") + " names no process labelled Halve: the process labels are halve",
            BuildError(Block({"type process_proportions_at_age", "process Halve"})));

  // Any ageing error ends the build with a coding error.
  StartAgain();
  EXPECT_EQ("ageing error has not been implemented for the proportions at age observation",
            BuildError(Block({"ageing_error reader"})));

  // A simulation of an observation with likelihood none and no simulation likelihood has none to draw from.
  StartAgain();
  testing::ModelAccess::SetRunMode(RunMode::kSimulation);
  const std::string error = BuildError(Block({"likelihood none"}));
  // Not written, it is placed at the block's header.
  EXPECT_EQ(
      "At line 25 of file t.txt: simulation_likelihood: no simulation_likelihood is given, and a simulation run draws "
      "the observed values from it where "
      "likelihood is none: give lognormal or multinomial",
      error);
}

TEST_F(ProportionsAtAgeTest, AcceptedEdgeValuesBuild) {
  const Texts accepted[] = {
      {"delta 0"},
      {"time_step_proportion 0"},
      {"time_step_proportion 1"},
      {"type process_proportions_at_age", "process halve", "process_proportion 0"},
      {"type process_proportions_at_age", "process halve", "process_proportion 1"},
  };
  for (const Texts& changes : accepted) {
    SCOPED_TRACE(changes.back());
    StartAgain();
    EXPECT_EQ("no error", BuildError(Block(changes)));
  }
}

TEST_F(ProportionsAtAgeTest, ObservedValuesAreReadByCollectionAndRescaledOnlyOutsideTheTolerance) {
  // Two collections that each sum to 1: the total 2 is rescaled, halving every value, and a warning says so.
  ::testing::internal::CaptureStdout();
  RunAndScore(Block({"categories male female", "selectivities flat flat", "obs 0.2 0.3 0.5 0.1 0.1 0.8",
                     "error_value 10 10 10 20 20 20"}));
  const std::string output = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, output.find("Warning: " + Location("obs") +
                                           ": obs total (2) exceeds tolerance. Auto-scaling proportions to 1.0"));
  EXPECT_NE(std::string::npos,
            output.find("Source: source/Observations/Children/ProportionsAtAge/ProportionsAtAge:DoValidate"));
  ExpectNear({0.1, 0.15, 0.25, 0.05, 0.05, 0.4}, Observed(2000));
  // Comparisons run collection by collection, then age by age, each with its own error value.
  const std::vector<observations::Comparison>& comparisons = TheObservation()->comparisons().at(2000);
  ASSERT_EQ(6u, comparisons.size());
  EXPECT_EQ("male", comparisons[2].category);
  EXPECT_EQ(3, comparisons[2].age);
  EXPECT_EQ("female", comparisons[3].category);
  EXPECT_EQ(1, comparisons[3].age);
  EXPECT_DOUBLE_EQ(10.0, comparisons[2].error_value.value());
  EXPECT_DOUBLE_EQ(20.0, comparisons[3].error_value.value());
  // The defaults go into every comparison.
  EXPECT_DOUBLE_EQ(1e-11, comparisons[0].delta.value());
  EXPECT_DOUBLE_EQ(0.0, comparisons[0].process_error.value());

  // 1.0005 is within the default tolerance 0.001: no warning and no rescaling; the one error value serves all.
  StartAgain();
  ::testing::internal::CaptureStdout();
  RunAndScore(Block({"obs 0.2 0.3 0.5005", "process_error 4"}));
  EXPECT_EQ(std::string::npos, ::testing::internal::GetCapturedStdout().find("Warning"));
  ExpectNear({0.2, 0.3, 0.5005}, Observed(2000));
  for (const observations::Comparison& comparison : TheObservation()->comparisons().at(2000)) {
    EXPECT_DOUBLE_EQ(10.0, comparison.error_value.value());
    EXPECT_DOUBLE_EQ(4.0, comparison.process_error.value());
  }
}

// The expected numbers before normalising, as Execute saves them. The time step halves male 100, 200, 300 to 50,
// 100, 150 and female 10, 20, 30 to 5, 10, 15.
TEST_F(ProportionsAtAgeTest, ExpectedNumbersFollowTheProportionSelectivityAndAgeCells) {
  struct Case {
    const char* name;
    Texts changes;
    std::vector<double> expected;
  };
  const Case cases[] = {
      // start + (end - start) x p.
      {"before the block", {"time_step_proportion 0"}, {100, 200, 300}},
      {"half way by default", {}, {75, 150, 225}},
      {"after the block", {"time_step_proportion 1"}, {50, 100, 150}},
      // |start - end|: the share p seen multiplies every cell alike and cancels when they are divided by their
      // total, so the cells leave it out (a share of 0, which sees nothing, is tested below).
      {"the whole change of a process",
       {"type process_proportions_at_age", "process halve", "process_proportion 1"},
       {50, 100, 150}},
      {"half the change by default, its proportions the same",
       {"type process_proportions_at_age", "process halve"},
       {50, 100, 150}},
      {"the selectivity weights each age", {"selectivities half"}, {37.5, 75, 112.5}},
      // Ages 1 and 2, the plus group taking age 3 as well: 150 + 225.
      {"plus group", {"max_age 2", "obs 0.5 0.5"}, {75, 375}},
      {"no plus group", {"max_age 2", "obs 0.5 0.5", "age_plus false"}, {75, 150}},
      {"ages below min_age are not observed", {"min_age 2", "obs 0.5 0.5"}, {150, 225}},
      // One collection of two categories: male 75, 150, 225 plus female 7.5, 15, 22.5.
      {"a collection adds its categories", {"categories male+female"}, {82.5, 165, 247.5}},
      // One selectivity per category: female at 0.5 adds 3.75, 7.5, 11.25.
      {"one selectivity per category", {"categories male+female", "selectivities flat half"}, {78.75, 157.5, 236.25}},
      // Two collections of three categories: a selectivity per collection gives both of male+female "half"; one per
      // category gives the lone male of the second collection the third, "flat".
      {"a selectivity per collection",
       {"categories male+female male", "selectivities half flat", "obs 0.1 0.1 0.1 0.2 0.2 0.3"},
       {41.25, 82.5, 123.75, 75, 150, 225}},
      {"a selectivity per category over all collections",
       {"categories male+female male", "selectivities half half flat", "obs 0.1 0.1 0.1 0.2 0.2 0.3"},
       {41.25, 82.5, 123.75, 75, 150, 225}},
      {"the same with the per-category order showing",
       {"categories male+female male", "selectivities flat flat half", "obs 0.1 0.1 0.1 0.2 0.2 0.3"},
       {82.5, 165, 247.5, 37.5, 75, 112.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartAgain();
    LoadAndBuild(Block(c.changes));
    SetStandardNumbers();
    RunYear(2000);
    ExpectNear(c.expected, Expected(2000));
  }
}

TEST_F(ProportionsAtAgeTest, TheYearIsNormalisedAndScoredAfterTheModelYears) {
  LoadAndBuild(Block());
  SetStandardNumbers();
  RunYear(2000);
  // Subscribed for 2000 only.
  RunYear(2001);
  EXPECT_TRUE(Expected(2001).empty());
  EXPECT_TRUE(TheObservation()->scores().empty());
  observations::Manager::Instance().CalculateScores();

  // 75, 150, 225 of a total 450.
  ExpectNear({1.0 / 6, 2.0 / 6, 3.0 / 6}, Expected(2000));
  // N = 10 and observed 0.2, 0.3, 0.5 are the counts 2, 3, 5 from expected proportions 1/6, 1/3, 1/2; the score is
  // the negative log of the multinomial probability 10! / (2! 3! 5!) x (1/6)^2 (1/3)^3 (1/2)^5 = 2520 / 31104.
  ASSERT_EQ(1u, TheObservation()->scores().size());
  EXPECT_NEAR(-std::log(2520.0 / 31104.0), TheObservation()->scores().at(2000).value(), 1e-9);
  // The initial score -ln 10! and the comparisons' scores ln 2! - 2 ln(1/6), ln 3! - 3 ln(1/3), ln 5! - 5 ln(1/2).
  const std::vector<observations::Comparison>& comparisons = TheObservation()->comparisons().at(2000);
  EXPECT_NEAR(std::log(2.0) + 2 * std::log(6.0), comparisons[0].score.value(), 1e-9);
  EXPECT_NEAR(std::log(120.0) + 5 * std::log(2.0), comparisons[2].score.value(), 1e-9);

  // Reset forgets the iteration, and a second one gives the same score.
  observations::Manager::Instance().Reset();
  EXPECT_TRUE(TheObservation()->comparisons().empty());
  EXPECT_TRUE(TheObservation()->scores().empty());
  SetStandardNumbers();
  RunYear(2000);
  observations::Manager::Instance().CalculateScores();
  EXPECT_NEAR(-std::log(2520.0 / 31104.0), TheObservation()->scores().at(2000).value(), 1e-9);
}

TEST_F(ProportionsAtAgeTest, ExpectedNumbersOfZeroAndAYearThatNeverRunsGiveNoNaN) {
  // A process proportion of 0 sees nothing: every expected proportion is 0, not 0 / 0. With a delta the multinomial
  // score stays finite.
  RunAndScore(Block({"type process_proportions_at_age", "process halve", "process_proportion 0"}));
  ExpectNear({0, 0, 0}, Expected(2000));
  EXPECT_TRUE(std::isfinite(TheObservation()->scores().at(2000).value()));

  // A year outside the model years never runs: an empty list, scored as the likelihood scores nothing.
  StartAgain();
  RunAndScore(Block({"year 1999"}));
  ASSERT_EQ(1u, TheObservation()->comparisons().count(1999));
  EXPECT_TRUE(TheObservation()->comparisons().at(1999).empty());
  EXPECT_DOUBLE_EQ(0.0, TheObservation()->scores().at(1999).value());
}

TEST_F(ProportionsAtAgeTest, ASimulationDrawsObservedProportionsAroundExpectedProportionsAndScoresNothing) {
  testing::ModelAccess::SetRunMode(RunMode::kSimulation);
  RunAndScore(
      Block({"categories male female", "selectivities flat flat", "obs 0.1 0.1 0.3 0.1 0.2 0.2", "error_value 100"}));
  EXPECT_TRUE(TheObservation()->scores().empty());
  // male 75, 150, 225 and female 7.5, 15, 22.5 of a total 495: one composition over both collections.
  ExpectNear({75 / 495.0, 150 / 495.0, 225 / 495.0, 7.5 / 495.0, 15 / 495.0, 22.5 / 495.0}, Expected(2000));
  // The multinomial draws one sample of 100 fish over both collections and divides the counts by 100: the year
  // sums to 1, as its expected proportions do, and the females, 45 / 495 of them expected, are not half of it.
  const std::vector<double> observed = Observed(2000);
  for (double value : observed) EXPECT_NEAR(std::round(value * 100.0), value * 100.0, 1e-9) << value;
  double total = 0.0;
  for (double value : observed) total += value;
  EXPECT_NEAR(1.0, total, 1e-12);
  EXPECT_LT(observed[3] + observed[4] + observed[5], 0.5);
}

TEST_F(ProportionsAtAgeTest, HasYearIsTheOneYear) {
  LoadAndBuild(Block());
  EXPECT_TRUE(TheObservation()->HasYear(2000));
  EXPECT_FALSE(TheObservation()->HasYear(2001));
  EXPECT_FALSE(TheObservation()->HasYear(0));
}

}  // namespace
}  // namespace korvel
