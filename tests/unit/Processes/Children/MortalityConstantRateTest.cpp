// Constant-rate mortality: each age keeps N exp(-s m ratio), with the ratio of the running time step (1.0 during
// initialisation), one m and one selectivity shared by every category when only one is given, and the messages of
// validation and build.
#include "Processes/Children/MortalityConstantRate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Processes/ProcessFixture.h"

namespace korvel {
namespace {

using Numbers = std::vector<double>;
using Texts = std::vector<std::string>;

// Records the males' numbers each time the time step it is subscribed to has run its processes.
class NumbersAfterStep : public base::Executor {
 public:
  void PreExecute() override {}
  void Execute() override {
    seen_.clear();
    for (const adouble& number : Partition::Instance().category("male").data_) seen_.push_back(number.value());
  }
  const Numbers& seen() const { return seen_; }

 private:
  Numbers seen_;
};

// Ages 1 to 3 in the year 2000; the selectivity "by_age" is 0 at age 1, 0.5 at age 2 and 1 at age 3, so with
// 100 fish at every age the numbers left are 100, 100 exp(-0.5 m r) and 100 exp(-m r).
class MortalityConstantRateTest : public testing::ProcessFixture {
 protected:
  std::shared_ptr<Process> Mortality(const std::vector<std::vector<std::string>>& time_steps,
                                     const std::vector<testing::Line>& lines) {
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < time_steps.size(); ++i) labels.push_back(kStepLabels[i]);
    LoadModel(2000, 2000, 1, 3, false, labels);
    for (std::size_t i = 0; i < time_steps.size(); ++i) AddTimeStep(labels[i], time_steps[i]);
    AddSelectivity("by_age", {{1, 0.0}, {2, 0.5}, {3, 1.0}});
    AddSelectivity("flat", {});
    std::shared_ptr<Process> process = AddProcess("mortality", "constant_rate", "mortality", lines);
    // "idle" fills a time step that does not hold the mortality; it moves no fish.
    for (const std::vector<std::string>& step : time_steps) {
      if (step == std::vector<std::string>{"idle"}) {
        AddProcess("ageing", "", "idle", {{"categories", {"female"}}, {"time_step_proportions", {"0"}}});
        break;
      }
    }
    return process;
  }
  std::shared_ptr<NumbersAfterStep> WatchStep(unsigned index) {
    auto watcher = std::make_shared<NumbersAfterStep>();
    timesteps::Manager::Instance().ordered_time_steps()[index]->Subscribe(watcher, 2000);
    return watcher;
  }
  static Numbers Left(double m_times_ratio) {
    return {100, 100 * std::exp(-0.5 * m_times_ratio), 100 * std::exp(-m_times_ratio)};
  }
  const char* kStepLabels[3] = {"one", "two", "three"};
};

TEST_F(MortalityConstantRateTest, EachAgeKeepsNTimesExpOfMinusSelectivityMAndRatio) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> time_steps;
    Texts m;
    Texts ratios;
    double m_times_ratio_over_the_year;
  };
  const Case cases[] = {
      {"one step, no ratio", {{"mortality"}}, {"0.2"}, {}, 0.2},
      // Without ratios every step applies the whole of m.
      {"two steps, no ratio", {{"mortality"}, {"mortality"}}, {"0.2"}, {}, 0.4},
      {"two steps, ratios 1 and 3", {{"mortality"}, {"mortality"}}, {"0.2"}, {"1", "3"}, 0.2},
      {"m of 0", {{"mortality"}}, {"0"}, {}, 0.0},
      {"m of 1", {{"mortality"}}, {"1"}, {}, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    std::vector<testing::Line> lines = {{"categories", {"male", "female"}}, {"m", c.m}, {"selectivities", {"by_age"}}};
    if (!c.ratios.empty()) lines.push_back({"time_step_ratio", c.ratios});
    Mortality(c.time_steps, lines);
    Build();
    SetNumbers("male", {100, 100, 100});
    SetNumbers("female", {100, 100, 100});

    RunYear(2000);
    testing::ExpectNumbers(Left(c.m_times_ratio_over_the_year), Values("male"));
    testing::ExpectNumbers(Left(c.m_times_ratio_over_the_year), Values("female"));
  }
}

TEST_F(MortalityConstantRateTest, EachStepAppliesItsNormalisedRatio) {
  // Ratios 1 and 3 become 0.25 and 0.75.
  Mortality({{"mortality"}, {"mortality"}},
            {{"categories", {"male"}}, {"m", {"0.2"}}, {"selectivities", {"by_age"}}, {"time_step_ratio", {"1", "3"}}});
  Build();
  std::shared_ptr<NumbersAfterStep> after_first = WatchStep(0);
  SetNumbers("male", {100, 100, 100});
  RunYear(2000);
  testing::ExpectNumbers(Left(0.25 * 0.2), after_first->seen());
}

TEST_F(MortalityConstantRateTest, RatiosFollowTheStepsThatHoldTheProcess) {
  // In the second and third of three steps, ratios 1 and 1: each of those steps applies half of m.
  Mortality({{"idle"}, {"mortality"}, {"mortality"}},
            {{"categories", {"male"}}, {"m", {"0.2"}}, {"selectivities", {"by_age"}}, {"time_step_ratio", {"1", "1"}}});
  Build();
  std::shared_ptr<NumbersAfterStep> after_first = WatchStep(0);
  std::shared_ptr<NumbersAfterStep> after_second = WatchStep(1);
  SetNumbers("male", {100, 100, 100});
  RunYear(2000);
  testing::ExpectNumbers({100, 100, 100}, after_first->seen());
  testing::ExpectNumbers(Left(0.5 * 0.2), after_second->seen());
  testing::ExpectNumbers(Left(0.2), Values("male"));
}

TEST_F(MortalityConstantRateTest, InitialisationAppliesTheWholeOfM) {
  Mortality({{"mortality"}, {"mortality"}},
            {{"categories", {"male"}}, {"m", {"0.2"}}, {"selectivities", {"by_age"}}, {"time_step_ratio", {"1", "3"}}});
  Build();
  SetNumbers("male", {100, 100, 100});
  RunInitialisationYear({"mortality"});
  testing::ExpectNumbers(Left(0.2), Values("male"));
}

TEST_F(MortalityConstantRateTest, OneMAndOneSelectivityServeEveryCategory) {
  std::shared_ptr<Process> process =
      Mortality({{"mortality"}}, {{"categories", {"male", "female"}}, {"m", {"0.2"}}, {"selectivities", {"flat"}}});
  Build();
  std::vector<adouble>* m = process->GetEstimableVector("m");
  ASSERT_NE(nullptr, m);
  ASSERT_EQ(2u, m->size());

  // An estimate of the females' m takes effect in the next run.
  (*m)[1] = 0.5;
  SetNumbers("male", {100, 100, 100});
  SetNumbers("female", {100, 100, 100});
  RunYear(2000);
  const double male = 100 * std::exp(-0.2);
  const double female = 100 * std::exp(-0.5);
  testing::ExpectNumbers({male, male, male}, Values("male"));
  testing::ExpectNumbers({female, female, female}, Values("female"));
}

// The shares each age loses are worked out once a run, so a run after the reset must see an m that an estimate
// changed in between, in the model years and in the initialisation alike.
TEST_F(MortalityConstantRateTest, ARunAfterTheResetUsesTheNewM) {
  std::shared_ptr<Process> process =
      Mortality({{"mortality"}}, {{"categories", {"male"}}, {"m", {"0.2"}}, {"selectivities", {"by_age"}}});
  Build();
  SetNumbers("male", {100, 100, 100});
  RunInitialisationYear({"mortality"});
  RunYear(2000);
  testing::ExpectNumbers(Left(0.4), Values("male"));

  (*process->GetEstimableVector("m"))[0] = 0.5;
  processes::Manager::Instance().Reset();
  selectivities::Manager::Instance().Reset();
  SetNumbers("male", {100, 100, 100});
  RunInitialisationYear({"mortality"});
  RunYear(2000);
  testing::ExpectNumbers(Left(1.0), Values("male"));
}

TEST_F(MortalityConstantRateTest, RefusesWhatItCannotApply) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> time_steps;
    std::vector<testing::Line> lines;
    std::string expected;
  };
  const std::vector<std::vector<std::string>> one_step = {{"mortality"}};
  const std::vector<std::vector<std::string>> two_steps = {{"mortality"}, {"mortality"}};
  const Texts both = {"male", "female"};
  const Case cases[] = {
      {"m count",
       one_step,
       {{"categories", both}, {"m", {"0.1", "0.2", "0.3"}}, {"selectivities", {"flat"}}},
       "At line 22 of file korvel.txt: m: Number of Ms provided is not the same as the number of categories "
       "provided. Expected: 2 but got 3"},
      {"selectivity count",
       one_step,
       {{"categories", both}, {"m", {"0.1"}}, {"selectivities", {"flat", "flat", "flat"}}},
       "At line 23 of file korvel.txt: selectivities: Number of selectivities provided is not the same as the "
       "number of categories provided. Expected: 2 but got 3"},
      {"m above 1",
       one_step,
       {{"categories", both}, {"m", {"0.2", "1.01"}}, {"selectivities", {"flat"}}},
       "At line 22 of file korvel.txt: m: m value 1.01 must be between 0.0 and 1.0 (inclusive)"},
      {"m below 0",
       one_step,
       {{"categories", both}, {"m", {"-0.01"}}, {"selectivities", {"flat"}}},
       "At line 22 of file korvel.txt: m: m value -0.01 must be between 0.0 and 1.0 (inclusive)"},
      {"unknown category",
       one_step,
       {{"categories", {"male", "juvenile"}}, {"m", {"0.2"}}, {"selectivities", {"flat"}}},
       "At line 21 of file korvel.txt: categories names no category labelled juvenile: the category labels are male, "
       "female"},
      {"negative ratio",
       two_steps,
       {{"categories", both}, {"m", {"0.2"}}, {"selectivities", {"flat"}}, {"time_step_ratio", {"2", "-1"}}},
       "At line 24 of file korvel.txt: time_step_ratio value (-1) cannot be less than 0.0"},
      {"ratios summing to zero",
       two_steps,
       {{"categories", both}, {"m", {"0.2"}}, {"selectivities", {"flat"}}, {"time_step_ratio", {"0", "0"}}},
       "At line 24 of file korvel.txt: time_step_ratio values sum to 0.0, so they cannot be scaled to sum to 1.0"},
      {"unknown selectivity",
       one_step,
       {{"categories", both}, {"m", {"0.2"}}, {"selectivities", {"flat", "Flat"}}},
       "At line 23 of file korvel.txt: selectivities names no selectivity labelled Flat: the selectivity labels are "
       "by_age, flat"},
      {"ratio count",
       two_steps,
       {{"categories", both}, {"m", {"0.2"}}, {"selectivities", {"flat"}}, {"time_step_ratio", {"1", "1", "1"}}},
       "At line 24 of file korvel.txt: time_step_ratio: 3 values are given, one per time step that runs the process "
       "mortality, but 2 time steps run it (one, two)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    Mortality(c.time_steps, c.lines);
    EXPECT_EQ(c.expected, BuildError());
  }
}

}  // namespace
}  // namespace korvel
