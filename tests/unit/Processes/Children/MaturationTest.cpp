// The maturation processes: Maturation moves rate x selectivity at each age (held to the fish there are),
// MaturationRate moves proportion x selectivity x numbers; the pairing of "from" and "to" categories, the rate of
// a year without one, the proportions fixed between resets, a share of the fish above 1, and the messages of
// validation and build.
#include "Processes/Children/Maturation.h"
#include "Processes/Children/MaturationRate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Model/StateChecks.h"
#include "Processes/ProcessFixture.h"

namespace korvel {
namespace {

using Numbers = std::vector<double>;
using Texts = std::vector<std::string>;

// Ages 1 to 3 over 1995 to 2005, one time step that runs "maturation". The selectivity "by_age" is 1, 0.5 and 0
// at ages 1, 2 and 3; "flat" is 1 at every age.
class MaturationTest : public testing::ProcessFixture {
 protected:
  static std::shared_ptr<Process> Maturing(const std::string& type, const std::vector<testing::Line>& lines) {
    LoadModel(1995, 2005, 1, 3, false, {"one"});
    AddTimeStep("one", {"maturation"});
    AddSelectivity("by_age", {{1, 1.0}, {2, 0.5}, {3, 0.0}});
    AddSelectivity("flat", {});
    return AddProcess("maturation", type, "maturation", lines);
  }
};

TEST_F(MaturationTest, MaturationMovesRateTimesSelectivityWhateverTheNumbers) {
  Maturing(
      "",
      {{"from", {"male"}}, {"to", {"female"}}, {"selectivities", {"by_age"}}, {"years", {"2000"}}, {"rates", {"10"}}});
  Build();
  // 10 x (1, 0.5, 0) = 10, 5 and 0 leave each age of the males for the same age of the females.
  SetNumbers("male", {100, 1000, 100});
  SetNumbers("female", {1, 2, 3});
  RunYear(2000);
  testing::ExpectNumbers({90, 995, 100}, Values("male"));
  testing::ExpectNumbers({11, 7, 3}, Values("female"));

  // No more than the 4 fish at age 1 can go.
  SetNumbers("male", {4, 1000, 100});
  SetNumbers("female", {0, 0, 0});
  RunYear(2000);
  testing::ExpectNumbers({0, 995, 100}, Values("male"));
  testing::ExpectNumbers({4, 5, 0}, Values("female"));
}

TEST_F(MaturationTest, AYearWithoutARateUsesThatOfTheGreatestYear) {
  std::shared_ptr<Process> process = Maturing("", {{"from", {"male"}},
                                                   {"to", {"female"}},
                                                   {"selectivities", {"flat"}},
                                                   {"years", {"2000", "2001"}},
                                                   {"rates", {"1", "2"}}});
  Build();
  const std::map<unsigned, double> rate_in = {{1995, 2}, {2000, 1}, {2001, 2}, {2005, 2}};
  for (const auto& year_rate : rate_in) {
    SCOPED_TRACE(year_rate.first);
    SetNumbers("male", {10, 10, 10});
    SetNumbers("female", {0, 0, 0});
    RunYear(year_rate.first);
    const double left = 10 - year_rate.second;
    testing::ExpectNumbers({left, left, left}, Values("male"));
  }
  EXPECT_EQ(2u, process->GetEstimableUMap("rates")->size());

  // An estimate of the 2001 rate serves 2005 too.
  (*process->GetEstimableUMap("rates"))[2001] = 3.0;
  SetNumbers("male", {10, 10, 10});
  RunYear(2005);
  testing::ExpectNumbers({7, 7, 7}, Values("male"));
}

TEST_F(MaturationTest, MaturationRateMovesProportionTimesSelectivityOfTheNumbers) {
  struct Case {
    const char* name;
    Texts proportions;
    Texts selectivities;
    Numbers male_left;
    Numbers female_after;
  };
  const Case cases[] = {
      // 0.5 x (1, 0.5, 0) of (100, 100, 100): 50, 25 and 0 move.
      {"proportion 0.5", {"0.5"}, {"by_age"}, {50, 75, 100}, {51, 27, 3}},
      {"proportion 1 and selectivity 1 move every fish", {"1"}, {"flat"}, {0, 0, 0}, {101, 102, 103}},
      // With one "from" category the first selectivity serves it.
      {"two selectivities for one category", {"0.5"}, {"by_age", "flat"}, {50, 75, 100}, {51, 27, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    Maturing(
        "rate",
        {{"from", {"male"}}, {"to", {"female"}}, {"proportions", c.proportions}, {"selectivities", c.selectivities}});
    Build();
    SetNumbers("male", {100, 100, 100});
    SetNumbers("female", {1, 2, 3});
    RunYear(2000);
    testing::ExpectNumbers(c.male_left, Values("male"));
    testing::ExpectNumbers(c.female_after, Values("female"));
  }
}

TEST_F(MaturationTest, MaturationRatePairsAShortHandListAndKeepsItsProportionsUntilTheNextReset) {
  // "format=*" expands to male and female; one selectivity serves both. The pairs move in order: the males lose
  // 0.1 x 100 = 10 to the females (90 and 110), then the females lose 0.2 x 110 = 22 to the males (112 and 88).
  std::shared_ptr<Process> process = Maturing("rate", {{"from", {"format=*"}},
                                                       {"to", {"female", "male"}},
                                                       {"proportions", {"0.1", "0.2"}},
                                                       {"selectivities", {"flat"}}});
  Build();
  SetNumbers("male", {100, 100, 100});
  SetNumbers("female", {100, 100, 100});
  RunYear(2000);
  testing::ExpectNumbers({112, 112, 112}, Values("male"));
  testing::ExpectNumbers({88, 88, 88}, Values("female"));

  // An estimate of the males' proportion takes effect only after a reset.
  utilities::OrderedMap& proportions = *process->GetEstimableSMap("proportions");
  proportions["male"] = 0.5;
  proportions["female"] = 0.0;
  SetNumbers("male", {100, 100, 100});
  SetNumbers("female", {0, 0, 0});
  // Still 0.1 and 0.2: the males keep 100 - 10 and win back 0.2 x 10.
  RunYear(2001);
  testing::ExpectNumbers({92, 92, 92}, Values("male"));

  // Now 0.5 and 0: the males keep 50.
  processes::Manager::Instance().Reset();
  SetNumbers("male", {100, 100, 100});
  SetNumbers("female", {0, 0, 0});
  RunYear(2002);
  testing::ExpectNumbers({50, 50, 50}, Values("male"));
}

TEST_F(MaturationTest, MaturationRateRefusesAShareAboveOneBeforeTheFirstRunAndAsTheModelRuns) {
  // "triple" is 1, 3 and 1 at ages 1 to 3: a proportion p moves p x 3 of the fish at age 2.
  auto maturing = [](const std::string& proportion) {
    Clear();
    Maturing("rate",
             {{"from", {"male"}}, {"to", {"female"}}, {"proportions", {proportion}}, {"selectivities", {"triple"}}});
    AddSelectivity("triple", {{1, 1.0}, {2, 3.0}, {3, 1.0}});
    Build();
  };
  const std::string share_words =
      " of the fish at age 2 of the category male (proportion 0.5 x 3, the selectivity triple at that age) is more "
      "than 1: it would take more fish than there are, and leave a number at age below 0";

  // 0.5 x 3 = 1.5, from the values that the first run starts from: refused at the block's selectivities.
  maturing("0.5");
  EXPECT_EQ("At line 24 of file korvel.txt: selectivities: the share 1.5" + share_words,
            FatalMessage([] { processes::Manager::Instance().Verify(); }));

  // 1 / 3 x 3 is 1 at most: every fish at age 2 goes.
  maturing("0.25");
  EXPECT_EQ("no error", FatalMessage([] { processes::Manager::Instance().Verify(); }));
  SetNumbers("male", {10, 10, 10});
  SetNumbers("female", {0, 0, 0});
  RunYear(2000);
  testing::ExpectNumbers({7.5, 2.5, 7.5}, Values("male"));

  // An estimate that moves the proportion to 0.5 is found at the first run after the reset.
  (*processes::Manager::Instance().GetProcess("maturation")->GetEstimableSMap("proportions"))["male"] = 0.5;
  processes::Manager::Instance().Reset();
  // The message begins with the process's location.
  EXPECT_EQ(processes::Manager::Instance().GetProcess("maturation")->location() +
                ": in year 2001, time step one, the share 1.5" + share_words,
            FatalMessage([] { RunYear(2001); }));
}

TEST_F(MaturationTest, AKeptTapeFindsAShareAboveOneByAnyMarginWhereTheModelWouldRefuseIt) {
  // "double" is 1, 2 and 1 at ages 1 to 3: a proportion p moves 2p of the fish at age 2. The value is the fish that
  // mature from 10 at each age, 4p x 10.
  Maturing("rate", {{"from", {"male"}}, {"to", {"female"}}, {"proportions", {"0.25"}}, {"selectivities", {"double"}}});
  AddSelectivity("double", {{1, 1.0}, {2, 2.0}, {3, 1.0}});
  Build();
  adouble& proportion =
      (*processes::Manager::Instance().GetProcess("maturation")->GetEstimableSMap("proportions"))["male"];
  const auto matured = [&proportion](const adouble& p) {
    proportion = p;
    processes::Manager::Instance().Reset();
    SetNumbers("male", {10, 10, 10});
    SetNumbers("female", {0, 0, 0});
    RunYear(2000);
    adouble sum = 0.0;
    for (const adouble& number : PartitionNumbers("female")) sum += number;
    return sum;
  };
  model::StateChecks& checks = model::StateChecks::Instance();
  // A share of exactly 1 is replayed on the tape before it; the share 1.0005 turns the tape's comparison, and the
  // tape recorded there, infinite, serves no point after it.
  testing::ExpectKeptTapeSteps(matured, {{0.25, true, 10.0},
                                         {0.5, false, 20.0},
                                         {0.50025, true, INFINITY},
                                         {0.25, true, 10.0},
                                         {0.50025, true, INFINITY}});
  // The run at 0.50025 kept its refusal, in the words of a run that ends.
  EXPECT_NE(std::string::npos,
            checks.failure().find(": in year 2000, time step one, the share 1.0005 of the fish at age 2"))
      << checks.failure();

  // The process's limit counts the two refused points; what its warning says of the best point is where the last run
  // stood against the limit: at it (a share of 1, 2 x 0.5), or within it (0.5, 2 x 0.25).
  const std::string location = processes::Manager::Instance().GetProcess("maturation")->location();
  checks.ForgetRefusedPoints();
  struct Case {
    double best;
    const char* words;
  };
  const Case cases[] = {
      {0.5,
       ": at the fit's best point the largest share of the fish the process takes is 1, at the limit of 1 beyond which "
       "it would take more fish than there are, and the search refused 2 points beyond that limit: the fit stands "
       "where the limit holds it, which need not be a minimum of the objective. Bound the estimates that move the "
       "share (or fix them) so that it stays at most 1"},
      {0.25,
       ": the search refused 2 points at which the process would take a share of the fish above 1, more fish than "
       "there are; at the fit's best point its largest share is 0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.best);
    testing::ExpectKeptTapeSteps(matured,
                                 {{0.50025, true, INFINITY}, {0.50025, true, INFINITY}, {c.best, true, 40.0 * c.best}});
    EXPECT_EQ(std::vector<std::string>{location + c.words}, checks.TakeLimitWarnings());
    // Taken once, the points are forgotten: the next fit counts its own.
    EXPECT_TRUE(checks.TakeLimitWarnings().empty());
  }
}

TEST_F(MaturationTest, RefusesWhatItCannotMove) {
  struct Case {
    const char* name;
    std::string type;
    std::vector<testing::Line> lines;
    std::string expected;
  };
  const testing::Line from_male = {"from", {"male"}};
  const testing::Line to_female = {"to", {"female"}};
  const testing::Line flat = {"selectivities", {"flat"}};
  const testing::Line one_rate[] = {{"years", {"2000"}}, {"rates", {"0.1"}}};
  const Case cases[] = {
      {"maturation: unknown from",
       "",
       {{"from", {"male", "juvenile"}}, {"to", {"female", "male"}}, flat, one_rate[0], one_rate[1]},
       "At line 21 of file korvel.txt: from names no category labelled juvenile: the category labels are male, female"},
      {"maturation: unknown to",
       "",
       {from_male, {"to", {"adult"}}, flat, one_rate[0], one_rate[1]},
       "At line 22 of file korvel.txt: to names no category labelled adult: the category labels are male, female"},
      {"maturation: three from, two to",
       "",
       {{"from", {"male", "female", "male"}}, {"to", {"female", "male"}}, flat, one_rate[0], one_rate[1]},
       "At line 22 of file korvel.txt: to: Number of 'to' categories provided does not match the number of 'from' "
       "categories provided. Expected 3 but got 2"},
      {"maturation: rates and years",
       "",
       {from_male, to_female, flat, {"years", {"2000", "2001"}}, one_rate[1]},
       "At line 25 of file korvel.txt: rates number (1) does not match the number of years (2) provided"},
      {"maturation: selectivity count",
       "",
       {{"from", {"male", "female"}},
        {"to", {"female", "male"}},
        {"selectivities", {"flat", "flat", "flat"}},
        one_rate[0],
        one_rate[1]},
       "At line 23 of file korvel.txt: selectivities: Number of selectivities provided does not match the number of "
       "'from' categories provided. Expected 2 but got 3"},
      {"maturation: unknown selectivity",
       "",
       {from_male, to_female, {"selectivities", {"Flat"}}, one_rate[0], one_rate[1]},
       "At line 23 of file korvel.txt: selectivities names no selectivity labelled Flat: the selectivity labels are "
       "by_age, flat"},
      {"rate: proportions count",
       "rate",
       {from_male, to_female, {"proportions", {"0.1", "0.2"}}, flat},
       "At line 23 of file korvel.txt: proportions: Number of proportions provided does not match the number of "
       "'to' categories provided. Expected 1 but got 2"},
      {"rate: selectivity count",
       "rate",
       {{"from", {"male", "female"}},
        {"to", {"female", "male"}},
        {"proportions", {"0.1", "0.2"}},
        {"selectivities", {"flat", "flat", "flat"}}},
       "At line 24 of file korvel.txt: selectivities: Number of selectivities provided does not match the number of "
       "proportions provided. Expected 2 but got 3"},
      {"rate: proportion above 1",
       "rate",
       {from_male, to_female, {"proportions", {"1.01"}}, flat},
       "At line 23 of file korvel.txt: proportions: proportion 1.01 must be between 0.0 and 1.0 (inclusive)"},
      {"rate: proportion 1 is accepted", "rate", {from_male, to_female, {"proportions", {"1"}}, flat}, "no error"},
      {"rate: unknown to",
       "rate",
       {from_male, {"to", {"adult"}}, {"proportions", {"1"}}, flat},
       "At line 22 of file korvel.txt: to names no category labelled adult: the category labels are male, female"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    Maturing(c.type, c.lines);
    EXPECT_EQ(c.expected, BuildError());
  }
}

}  // namespace
}  // namespace korvel
