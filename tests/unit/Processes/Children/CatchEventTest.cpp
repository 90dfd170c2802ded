// The catch-driven mortality events, in numbers (type event) and in weight (type event_biomass): the exploitation
// rate catch / vulnerable stock removed from every age times its selectivity, the cap at u_max and what it tells
// the process penalty, the years that have a catch, and the messages of validation and build.
#include "Processes/Children/MortalityEvent.h"
#include "Processes/Children/MortalityEventBiomass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Doubles/AgeSizeDouble.h"
#include "Penalties/Factory.h"
#include "Penalties/Manager.h"
#include "Processes/CatchCaps.h"
#include "Processes/ProcessFixture.h"

namespace korvel {
namespace {

using Numbers = std::vector<double>;
using Texts = std::vector<std::string>;

// Ages 1 to 3 over 2000 and 2001, one time step that runs "fishing". The selectivity "by_age" is 0.5 at age 1 and
// 1 at ages 2 and 3, "none" is 0 at every age, "flat" is 1 at every age. Without an age size every mean weight is
// 1, so both events see the same vulnerable stock.
class CatchEventTest : public testing::ProcessFixture {
 protected:
  static std::shared_ptr<Process> Fishing(const std::string& type, const std::vector<testing::Line>& lines) {
    LoadModel(2000, 2001, 1, 3, false, {"one"});
    AddTimeStep("one", {"fishing"});
    AddSelectivity("by_age", {{1, 0.5}, {2, 1.0}, {3, 1.0}});
    AddSelectivity("none", {{1, 0.0}, {2, 0.0}, {3, 0.0}});
    AddSelectivity("flat", {});
    return AddProcess("mortality", type, "fishing", lines);
  }
  // A process penalty "cap" with multiplier 1, validated as the model would before the processes build.
  static void AddCapPenalty() {
    std::shared_ptr<Penalty> penalty = penalties::Factory::Create("process");
    penalty->parameters().Add("label", "cap", "korvel.txt", 50);
    penalty->parameters().Add("type", "process", "korvel.txt", 51);
    penalties::Manager::Instance().Validate();
  }
  static std::map<std::string, double> Flagged() {
    std::map<std::string, double> flagged;
    // Where no catch is capped the process still flags an amount of 0 for a tape to carry, but lists none.
    for (const penalties::Info& info : penalties::Manager::Instance().flagged_penalties()) {
      if (info.listed_) flagged[info.label_] = info.score_.value();
    }
    return flagged;
  }

  // A catch of 1000 in 2000 from both sexes, which asks more than the stock can give, so that the rate is u_max,
  // 0.9, through the all_values curve "moving", 0.5, 1 and 1 at ages 1 to 3. Returns the curve's value at age 3.
  static adouble& CappedCatchWithAMovingCurve(const std::string& type) {
    Clear();
    Fishing(type, {{"categories", {"male", "female"}},
                   {"years", {"2000"}},
                   {"catches", {"1000"}},
                   {"selectivities", {"moving", "moving"}},
                   {"u_max", {"0.9"}}});
    std::shared_ptr<base::Object> moving = MakeBlock("selectivity", "all_values");
    moving->parameters().Add("label", "moving", "korvel.txt", 60);
    moving->parameters().Add("type", "all_values", "korvel.txt", 61);
    moving->parameters().Add("v", std::vector<std::string>{"0.5", "1", "1"}, "korvel.txt", 62);
    Build();
    return (*moving->GetEstimableVector("v"))[2];
  }
  // Runs 2000 from 100 fish at each age of both sexes, beginning as a model run does, with a reset.
  static void RunCappedCatch() {
    processes::Manager::Instance().Reset();
    selectivities::Manager::Instance().Reset();
    SetNumbers("male", {100, 100, 100});
    SetNumbers("female", {100, 100, 100});
    RunYear(2000);
  }

  const Texts kTypes = {"event", "event_biomass"};
};

TEST_F(CatchEventTest, RemovesTheExploitationRateTimesSelectivityCappedAtUMax) {
  struct Case {
    const char* name;
    std::string catch_amount;
    std::string u_max;
    std::string selectivity;
    double numbers_at_every_age;
    bool with_penalty;
    Numbers left;
    std::map<std::string, double> flagged;
  };
  const Case cases[] = {
      // Two categories of 200, 200, 200 by 0.5, 1, 1: vulnerable 2 x 500 = 1000; U = 100 / 1000 = 0.1, so each
      // age keeps 1 - 0.1 s: 200 x 0.95, 200 x 0.9, 200 x 0.9. The 2 x (10 + 20 + 20) removed are the catch.
      {"a catch of 100 from a vulnerable 1000", "100", "", "by_age", 200, true, {190, 180, 180}, {}},
      // Vulnerable 2 x (50 + 100 + 100) = 500; 1000 / 500 = 2 is capped at 0.9, so each age keeps 1 - 0.9 s:
      // 100 x 0.55, 100 x 0.1, 100 x 0.1. The penalty gets the catch 1000 and the allowed 500 x 0.9 = 450:
      // (1000 - 450)^2 = 302500.
      {"capped with a penalty", "1000", "0.9", "by_age", 100, true, {55, 10, 10}, {{"cap(fishing)", 302500}}},
      {"capped without a penalty", "1000", "0.9", "by_age", 100, false, {55, 10, 10}, {}},
      // Nothing vulnerable: the rate 50 / 5e-16 is capped, nothing is removed, and the penalty gets 50 against
      // 0 x 0.99: 50^2 = 2500.
      {"no vulnerable fish", "50", "", "none", 100, true, {100, 100, 100}, {{"cap(fishing)", 2500}}},
      {"a catch of 0", "0", "", "by_age", 100, true, {100, 100, 100}, {}},
  };
  for (const std::string& type : kTypes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(type + ": " + c.name);
      Clear();
      std::vector<testing::Line> lines = {{"categories", {"male", "female"}},
                                          {"years", {"2000"}},
                                          {"catches", {c.catch_amount}},
                                          {"selectivities", {c.selectivity, c.selectivity}}};
      if (!c.u_max.empty()) lines.push_back({"u_max", {c.u_max}});
      if (c.with_penalty) {
        lines.push_back({"penalty", {"cap"}});
        AddCapPenalty();
      }
      Fishing(type, lines);
      Build();
      const double n = c.numbers_at_every_age;
      SetNumbers("male", {n, n, n});
      SetNumbers("female", {n, n, n});

      RunYear(2000);
      testing::ExpectNumbers(c.left, Values("male"));
      testing::ExpectNumbers(c.left, Values("female"));
      EXPECT_EQ(c.flagged, Flagged());
    }
  }
}

TEST_F(CatchEventTest, TheYearsWhoseCatchTheCapCutAreKnownAfterTheRunAndTwoRunsTellWhereTheyDiffer) {
  for (const std::string& type : kTypes) {
    SCOPED_TRACE(type);
    Clear();
    Fishing(type, {{"categories", {"male"}},
                   {"years", {"2000", "2001"}},
                   {"catches", {"100", "100"}},
                   {"selectivities", {"flat"}},
                   {"u_max", {"0.5"}}});
    Build();
    const auto run = [](double fish_at_every_age) {
      processes::Manager::Instance().Reset();
      SetNumbers("male", {fish_at_every_age, fish_at_every_age, fish_at_every_age});
      RunYear(2000);
      SetNumbers("male", {10, 10, 10});
      RunYear(2001);
      return processes::CatchCaps::OfLastRun();
    };
    const auto& fishing =
        dynamic_cast<const processes::CatchEvent&>(*processes::Manager::Instance().GetProcess("fishing"));
    // 2001: 100 of 30 fish is cut to half of them in both runs. 2000: 100 of 300 is a rate of 1/3, taken whole;
    // 100 of 150 is 2/3, cut to 0.5.
    const processes::CatchCaps uncut = run(100);
    EXPECT_FALSE(fishing.CappedIn(2000));
    EXPECT_TRUE(fishing.CappedIn(2001));
    EXPECT_FALSE(fishing.CappedIn(1999));
    EXPECT_FALSE(fishing.CappedIn(2002));
    const processes::CatchCaps cut = run(50);
    EXPECT_TRUE(fishing.CappedIn(2000));

    std::vector<processes::CatchCaps::Met> met;
    uncut.AddDiffering(uncut, met);
    EXPECT_TRUE(met.empty());
    // Found twice, a year is named once.
    uncut.AddDiffering(cut, met);
    cut.AddDiffering(uncut, met);
    ASSERT_EQ(1u, met.size());
    EXPECT_EQ("fishing", met[0].process);
    EXPECT_EQ(std::vector<unsigned>{2000}, met[0].years);

    // A reset forgets the last run.
    processes::Manager::Instance().Reset();
    EXPECT_FALSE(fishing.CappedIn(2001));
  }
}

TEST_F(CatchEventTest, EachCategoryLosesTheShareOfItsOwnSelectivity) {
  for (const std::string& type : kTypes) {
    SCOPED_TRACE(type);
    Clear();
    std::shared_ptr<Process> fishing = Fishing(type, {{"categories", {"male", "female"}},
                                                      {"years", {"2000"}},
                                                      {"catches", {"55"}},
                                                      {"selectivities", {"by_age", "flat"}}});
    Build();
    SetNumbers("male", {100, 100, 100});
    SetNumbers("female", {100, 100, 100});

    // Vulnerable 50 + 100 + 100 (male) + 300 (female) = 550, so U = 55 / 550 = 0.1: the males keep 1 - 0.1 x 0.5
    // at age 1 and 1 - 0.1 at ages 2 and 3, the females 1 - 0.1 at every age.
    RunYear(2000);
    testing::ExpectNumbers({95, 90, 90}, Values("male"));
    testing::ExpectNumbers({90, 90, 90}, Values("female"));
  }
}

TEST_F(CatchEventTest, TheBiomassEventFindsTheRateFromWeightsAndTakesItFromTheNumbers) {
  Fishing("event_biomass",
          {{"categories", {"male"}}, {"years", {"2000"}}, {"catches", {"60"}}, {"selectivities", {"flat"}}});
  Build();
  Partition::Instance().category("male").age_size_weight_ = std::make_shared<testing::WeightIsAge>();
  SetNumbers("male", {100, 100, 100});

  // Vulnerable biomass 100 x 1 + 100 x 2 + 100 x 3 = 600, so U = 60 / 600 = 0.1: 10 fish leave each age, and they
  // weigh 10 + 20 + 30 = 60, the catch.
  RunYear(2000);
  testing::ExpectNumbers({90, 90, 90}, Values("male"));
}

TEST_F(CatchEventTest, ActsOnlyInYearsWithACatchThatEstimatesCanChange) {
  for (const std::string& type : kTypes) {
    SCOPED_TRACE(type);
    Clear();
    std::shared_ptr<Process> process = Fishing(
        type, {{"categories", {"male"}}, {"years", {"2001"}}, {"catches", {"100"}}, {"selectivities", {"flat"}}});
    Build();
    std::map<unsigned, adouble>* catches = process->GetEstimableUMap("catches");
    ASSERT_NE(nullptr, catches);
    SetNumbers("male", {400, 300, 300});

    // 2000 has no catch: nothing happens.
    RunYear(2000);
    testing::ExpectNumbers({400, 300, 300}, Values("male"));

    // An estimate sets the catch of 2001 to 200 of the 1000 fish: U = 0.2.
    (*catches)[2001] = 200.0;
    RunYear(2001);
    testing::ExpectNumbers({320, 240, 240}, Values("male"));
  }
}

TEST_F(CatchEventTest, OnlyTheBiomassEventHasACatchForEveryModelYear) {
  std::shared_ptr<Process> numbers = Fishing(
      "event", {{"categories", {"male"}}, {"years", {"2001"}}, {"catches", {"100"}}, {"selectivities", {"flat"}}});
  Build();
  EXPECT_EQ(1u, numbers->GetEstimableUMap("catches")->size());

  Clear();
  std::shared_ptr<Process> weight =
      Fishing("event_biomass",
              {{"categories", {"male"}}, {"years", {"2001"}}, {"catches", {"100"}}, {"selectivities", {"flat"}}});
  Build();
  std::map<unsigned, adouble>& catches = *weight->GetEstimableUMap("catches");
  ASSERT_EQ(2u, catches.size());
  EXPECT_EQ(0.0, catches[2000].value());

  // An estimate of the 2000 catch makes the event act in 2000: 100 of 1000 fish.
  catches[2000] = 100.0;
  SetNumbers("male", {400, 300, 300});
  RunYear(2000);
  testing::ExpectNumbers({360, 270, 270}, Values("male"));
}

TEST_F(CatchEventTest, ACatchInTheStartYearIsAlsoTakenInEveryInitialisationYear) {
  for (const std::string& type : kTypes) {
    SCOPED_TRACE(type);
    Clear();
    Fishing(type, {{"categories", {"male"}}, {"years", {"2000"}}, {"catches", {"100"}}, {"selectivities", {"flat"}}});
    Build();
    SetNumbers("male", {400, 300, 300});
    RunInitialisationYear({"fishing"});
    testing::ExpectNumbers({360, 270, 270}, Values("male"));
  }
}

TEST_F(CatchEventTest, AShareOfTheFishAboveOneEndsTheRunAtItsYearAndAge) {
  // "steep" is 0.5, 1 and 2 at ages 1 to 3: only an exploitation rate above 0.5 takes more than the fish at age 3.
  for (const std::string& type : kTypes) {
    SCOPED_TRACE(type);
    Clear();
    std::shared_ptr<Process> fishing = Fishing(type, {{"categories", {"male", "female"}},
                                                      {"years", {"2000", "2001"}},
                                                      {"catches", {"70", "1000"}},
                                                      {"selectivities", {"steep", "steep"}},
                                                      {"u_max", {"0.9"}}});
    AddSelectivity("steep", {{1, 0.5}, {2, 1.0}, {3, 2.0}});
    Build();
    // Vulnerable 2 x (50 + 100 + 200) = 700: 70 is a rate of 0.1, and every age keeps 1 - 0.1 s of its fish.
    SetNumbers("male", {100, 100, 100});
    SetNumbers("female", {100, 100, 100});
    RunYear(2000);
    testing::ExpectNumbers({95, 90, 80}, Values("male"));
    // 1000 asks a rate above u_max, 0.9: age 3 would lose 0.9 x 2 = 1.8 of its fish.
    // The message begins with the process's location.
    EXPECT_EQ(fishing->location() +
                  ": in year 2001, time step one, the share 1.8 of the fish at age 3 of the category male "
                  "(exploitation rate 0.9 x 2, the selectivity steep at that age) is more than 1: it "
                  "would take more fish than there are, and leave a number at age below 0",
              FatalMessage([] { RunYear(2001); }));
  }
}

TEST_F(CatchEventTest, TheLargestShareFollowsASelectivityThatMovesBetweenRuns) {
  // A catch of 1000 asks more than 2 x (50 + 100 + 100) = 500 vulnerable fish can give: the rate is u_max, 0.9, and
  // the largest share 0.9 x 1. Once an estimate sets the curve at age 3 to 2, the next run takes 0.9 x 2 there.
  for (const std::string& type : kTypes) {
    SCOPED_TRACE(type);
    adouble& at_age_3 = CappedCatchWithAMovingCurve(type);
    EXPECT_EQ("no error", FatalMessage([] { RunCappedCatch(); }));
    at_age_3 = 2.0;
    EXPECT_NE(std::string::npos,
              FatalMessage([] { RunCappedCatch(); }).find("the share 1.8 of the fish at age 3 of the category male"));
  }
}

TEST_F(CatchEventTest, AKeptTapeFindsAShareAboveOneWhereTheSelectivityComesToExceedOneOverUMax) {
  // Below 1 / 0.9 no year's share can pass 1 and none is compared; the comparison of 0.9 x the largest value with 1
  // turns the tape where the curve passes 1 / 0.9. The value is the males left at age 3 of 100, 100 x (1 - 0.9 s).
  for (const std::string& type : kTypes) {
    SCOPED_TRACE(type);
    adouble& at_age_3 = CappedCatchWithAMovingCurve(type);
    const auto left = [&at_age_3](const adouble& s) {
      at_age_3 = s;
      RunCappedCatch();
      return adouble(PartitionNumbers("male")[2]);
    };
    testing::ExpectKeptTapeSteps(left, {{1.0, true, 10.0}, {1.1, false, 1.0}, {1.2, true, INFINITY}, {1.1, true, 1.0}});
  }
}

TEST_F(CatchEventTest, RefusesWhatItCannotApply) {
  struct Case {
    const char* name;
    std::string type;
    std::vector<testing::Line> lines;
    std::string expected;
  };
  const Texts both = {"male", "female"};
  const testing::Line one_year = {"years", {"2000"}};
  const testing::Line one_catch = {"catches", {"100"}};
  const testing::Line two_selectivities = {"selectivities", {"flat", "flat"}};
  const Case cases[] = {
      {"event: catches count",
       "event",
       {{"categories", both}, {"years", {"2000", "2001"}}, one_catch, two_selectivities},
       "At line 23 of file korvel.txt: catches: Number of catches_ provided does not match the number of years_ "
       "provided. Expected 2 but got 1"},
      {"event: one selectivity for two categories",
       "event",
       {{"categories", both}, one_year, one_catch, {"selectivities", {"flat"}}},
       "At line 24 of file korvel.txt: selectivities Number of selectivities provided does not match the number of "
       "categories provided. Expected 2 but got 1"},
      {"event: three selectivities for two categories",
       "event",
       {{"categories", both}, one_year, one_catch, {"selectivities", {"flat", "flat", "flat"}}},
       "At line 24 of file korvel.txt: selectivities Number of selectivities provided does not match the number of "
       "categories provided. Expected 2 but got 3"},
      {"event: a year twice",
       "event",
       {{"categories", both}, {"years", {"2000", "2000"}}, {"catches", {"1", "2"}}, two_selectivities},
       "At line 22 of file korvel.txt: years year 2000 has already been specified, please remove the duplicate"},
      {"event: u_max above 1",
       "event",
       {{"categories", both}, one_year, one_catch, two_selectivities, {"u_max", {"1.5"}}},
       "At line 25 of file korvel.txt: u_max: u_max must be between 0.0 and 1.0 (inclusive). Value defined was 1.5"},
      {"event: u_max below 0",
       "event",
       {{"categories", both}, one_year, one_catch, two_selectivities, {"u_max", {"-0.1"}}},
       "At line 25 of file korvel.txt: u_max: u_max must be between 0.0 and 1.0 (inclusive). Value defined was -0.1"},
      {"event: u_max 1 is accepted",
       "event",
       {{"categories", both}, one_year, one_catch, two_selectivities, {"u_max", {"1"}}},
       "no error"},
      {"event: u_max 0 is accepted",
       "event",
       {{"categories", both}, one_year, one_catch, two_selectivities, {"u_max", {"0"}}},
       "no error"},
      // The second year is the one named.
      {"event: a negative catch",
       "event",
       {{"categories", both}, {"years", {"2000", "2001"}}, {"catches", {"0", "-10"}}, two_selectivities},
       "At line 23 of file korvel.txt: catches: catch -10 of the year 2001 cannot be less than 0.0"},
      {"biomass: u_max 1",
       "event_biomass",
       {{"categories", both}, one_year, one_catch, two_selectivities, {"u_max", {"1"}}},
       "At line 25 of file korvel.txt: u_max (1) must be between 0.0 and 1.0 exclusive"},
      {"biomass: u_max 0",
       "event_biomass",
       {{"categories", both}, one_year, one_catch, two_selectivities, {"u_max", {"0"}}},
       "At line 25 of file korvel.txt: u_max (0) must be between 0.0 and 1.0 exclusive"},
      {"biomass: selectivity count",
       "event_biomass",
       {{"categories", both}, one_year, one_catch, {"selectivities", {"flat"}}},
       "At line 24 of file korvel.txt: selectivities number provided (1) must match the number of categories "
       "provided (2)"},
      {"biomass: catches count",
       "event_biomass",
       {{"categories", both}, {"years", {"2000", "2001"}}, one_catch, two_selectivities},
       "At line 23 of file korvel.txt: catches number provided (1) must match the number of years provided (2)"},
      {"biomass: a negative catch",
       "event_biomass",
       {{"categories", both}, one_year, {"catches", {"-0.5"}}, two_selectivities},
       "At line 23 of file korvel.txt: catches: catch -0.5 of the year 2000 cannot be less than 0.0"},
      {"biomass: a year twice",
       "event_biomass",
       {{"categories", both}, {"years", {"2001", "2001"}}, {"catches", {"1", "2"}}, two_selectivities},
       "At line 22 of file korvel.txt: years year 2001 has already been specified, please remove the duplicate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    Fishing(c.type, c.lines);
    EXPECT_EQ(c.expected, BuildError());
  }
}

TEST_F(CatchEventTest, RefusesUnknownCategoriesSelectivitiesAndPenaltiesWithTheirLocation) {
  struct Case {
    const char* name;
    std::vector<testing::Line> lines;
    std::string expected;
  };
  const Case cases[] = {
      // Refused before the partition accessor would end the run with a coding error.
      {"category",
       {{"categories", {"male", "juvenile"}},
        {"years", {"2000"}},
        {"catches", {"1"}},
        {"selectivities", {"flat", "flat"}}},
       "At line 21 of file korvel.txt: categories names no category labelled juvenile: the category labels are male, "
       "female"},
      {"selectivity",
       {{"categories", {"male"}}, {"years", {"2000"}}, {"catches", {"1"}}, {"selectivities", {"Flat"}}},
       "At line 24 of file korvel.txt: selectivities names no selectivity labelled Flat: the selectivity labels are "
       "by_age, none, flat"},
      {"penalty",
       {{"categories", {"male"}},
        {"years", {"2000"}},
        {"catches", {"1"}},
        {"selectivities", {"flat"}},
        {"penalty", {"capped"}}},
       "At line 25 of file korvel.txt: penalty names no process penalty labelled capped: the process penalty labels "
       "are cap"},
  };
  for (const std::string& type : kTypes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(type + ": " + c.name);
      Clear();
      AddCapPenalty();
      Fishing(type, c.lines);
      EXPECT_EQ(c.expected, BuildError());
    }
  }
}

}  // namespace
}  // namespace korvel
