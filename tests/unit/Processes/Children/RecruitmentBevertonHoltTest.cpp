// Beverton-Holt recruitment: R0 x the year class strength turned by the curve at the ratio of the SSB some years
// back to B0, R0 until the B0 phase and the one after it have run, the standardisation of the year class
// strengths at every reset, and the messages of validation, build and execution.
#include "Processes/Children/RecruitmentBevertonHolt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AnnualCycleFixture.h"
#include "Processes/ProcessFixture.h"

namespace korvel {
namespace {

using Lines = std::vector<std::string>;
using Values = std::vector<double>;
using Keywords = std::vector<std::pair<std::string, std::string>>;

// With h = 0.75, b = (-1 + 5h) / 4h = 11/12 and true_ycs = ycs r / (1 - b (1 - r)) for the ratio r = SSB / B0:
//   r = 1:   c = 1,                           true_ycs = 1
//   r = 0.5: c = 1 - 11/24 = 13/24,           true_ycs = (1/2) / (13/24) = 12/13
//   r = 0.2: c = 1 - (11/12)(4/5) = 4/15,     true_ycs = (1/5) / (4/15) = 3/4
// so R0 = 1000 gives 1000, 12000/13 and 750 recruits.
const double kRecruitsAtHalf = 12000.0 / 13.0;

// Years 2000 to 2002, ages 1 to 3. Step one runs "set", which puts the SSB of the year (or of the phase) as the
// males at age 1 and empties the females; step two recruits females at age 1 and "record" notes them. The
// derived quantity "ssb" is the male abundance, after step one unless a case moves it.
class RecruitmentBevertonHoltTest : public testing::AnnualCycleFixture {
 protected:
  void SetUp() override {
    AnnualCycleFixture::SetUp();
    AddProcess("set", [this] {
      const Model& model = *Model::Instance();
      double ssb = model.state() == State::kInitialise
                       ? phase_ssb_[initialisationphases::Manager::Instance().current_phase_index()]
                       : year_ssb_[model.current_year()];
      Partition::Instance().category("male").data_ = {ssb, 0.0, 0.0};
      Partition::Instance().category("female").data_ = {0.0, 0.0, 0.0};
    });
    AddProcess("record", [this] { recruits_.push_back(Partition::Instance().category("female").data_[0].value()); });
  }

  // The recruitment block comes first, so its keywords sit at lines 3, 4, ... of "t.txt" in this order:
  // categories, proportions, r0, ssb, ssb_offset, ycs_values, then any further keyword of changes. A change of
  // one of the six keeps its line.
  static Lines Configuration(const Keywords& changes, const std::string& phases = "p",
                             const std::string& ssb_time_step = "one") {
    Keywords keywords = {{"categories", "female"}, {"proportions", "1"}, {"r0", "1000"},
                         {"ssb", "ssb"},           {"ssb_offset", "1"},  {"ycs_values", "1 1 1"}};
    for (const auto& change : changes) {
      bool replaced = false;
      for (auto& keyword : keywords) {
        if (keyword.first == change.first) {
          keyword.second = change.second;
          replaced = true;
        }
      }
      if (!replaced) keywords.push_back(change);
    }
    Lines lines = {"@recruitment rec", "type beverton_holt"};
    for (const auto& keyword : keywords) lines.push_back(keyword.first + " " + keyword.second);

    lines = Join(lines, ModelLines("one two", phases));
    for (const char* phase : {"p", "q", "r"})
      lines = Join(lines, {std::string("@initialisation_phase ") + phase, "years 1"});
    return Join(lines, {"@time_step one", "processes set", "@time_step two", "processes rec record", "@selectivity all",
                        "type constant", "c 1", "@derived_quantity ssb", "type abundance", "time_step " + ssb_time_step,
                        "initialisation_time_steps " + ssb_time_step, "categories male", "selectivities all"});
  }
  static std::vector<adouble>& YcsValues() {
    return *processes::Manager::Instance().GetProcess("rec")->GetEstimableVector("ycs_values");
  }
  // The year class strengths the recruitment uses in the three model years.
  static Values YearClassStrengths() {
    const auto& recruitment =
        dynamic_cast<const processes::RecruitmentBevertonHolt&>(*processes::Manager::Instance().GetProcess("rec"));
    Values result;
    for (std::size_t position = 0; position < 3; ++position)
      result.push_back(recruitment.YearClassStrength(position).value());
    return result;
  }

  std::vector<double> phase_ssb_ = {1000, 1000, 1000};
  std::map<unsigned, double> year_ssb_ = {{2000, 500}, {2001, 200}, {2002, 100}};
  // The females at age 1 after each recruitment of the run, initialisation first.
  std::vector<double> recruits_;
};

TEST_F(RecruitmentBevertonHoltTest, RecruitsFollowTheCurveAtTheSsbOfTheYearBefore) {
  // SSB 1000 at the end of the phase (B0), then 500 in 2000 and 200 in 2001: the recruits of 2000, 2001 and 2002
  // see the ratios 1, 0.5 and 0.2. The phase itself recruits R0.
  struct Case {
    const char* name;
    std::string ssb_time_step;
    std::string ssb_offset;
  };
  const Case cases[] = {
      {"SSB in an earlier step, offset 1", "one", "1"},
      // The SSB of step two is that of the males set in step one, but known only after the recruitment.
      {"SSB in the same step, offset 2", "two", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    recruits_.clear();
    Build(Configuration({{"steepness", "0.75"}, {"ssb_offset", c.ssb_offset}}, "p", c.ssb_time_step));
    Model::Instance()->Iterate();
    testing::ExpectNumbers({1000, 1000, kRecruitsAtHalf, 750}, recruits_);
  }
}

// A step records its SSB after its block of mortality processes: a recruitment that follows the block there takes
// the SSB of its own year with an offset of 1, which counts one year fewer.
TEST_F(RecruitmentBevertonHoltTest, AfterTheBlockThatRecordsTheSsbAnOffsetOfOneTakesItsOwnYear) {
  AddProcess("block", nullptr, true);
  Lines lines = Configuration({{"steepness", "0.75"}, {"ssb_offset", "1"}}, "p", "two");
  std::replace(lines.begin(), lines.end(), std::string("processes rec record"),
               std::string("processes block rec record"));
  Build(lines);
  Model::Instance()->Iterate();
  // The ratios 0.5, 0.2 and 0.1 of 2000 to 2002: at 0.1, c = 1 - (11/12)(9/10) = 7/40 and true_ycs = 4/7.
  testing::ExpectNumbers({1000, kRecruitsAtHalf, 750, 4000.0 / 7.0}, recruits_);

  // An offset of 0 would take the SSB of the year after.
  SetUp();
  AddProcess("block", nullptr, true);
  lines = Configuration({{"ssb_offset", "0"}}, "p", "two");
  std::replace(lines.begin(), lines.end(), std::string("processes rec record"),
               std::string("processes block rec record"));
  ::testing::internal::CaptureStdout();
  const std::string error = BuildError(lines);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(
      "At line 7 of file t.txt: ssb_offset (0) must be at least 1: the SSB (ssb) is recorded in the time step two "
      "before the recruitment, so ssb_offset counts one year more than the lag, and 0 would take the SSB of the year "
      "after the recruitment, which is not recorded when the recruits enter. Write ssb_offset 1 for the SSB of the "
      "recruitment year: one more than the lag you mean",
      error);
}

TEST_F(RecruitmentBevertonHoltTest, SteepnessOneRecruitsR0TimesTheYearClassStrength) {
  // Strengths 2, 4 and 6 are standardised over every year to 0.5, 1 and 1.5; with b = 1 the ratio drops out.
  Build(Configuration({{"ycs_values", "2 4 6"}}));
  Model::Instance()->Iterate();
  testing::ExpectNumbers({1000, 500, 1000, 1500}, recruits_);
}

TEST_F(RecruitmentBevertonHoltTest, ASteepnessSetBetweenRunsShapesTheCurveFromTheNextReset) {
  Build(Configuration({{"steepness", "0.75"}}));
  Model::Instance()->Iterate();
  testing::ExpectNumbers({1000, 1000, kRecruitsAtHalf, 750}, recruits_);

  // As an estimate would: steepness 1 makes b = 1, so every year recruits R0 x its strength of 1.
  *processes::Manager::Instance().GetProcess("rec")->GetEstimable("steepness") = 1.0;
  recruits_.clear();
  Model::Instance()->FullIteration();
  testing::ExpectNumbers({1000, 1000, 1000, 1000}, recruits_);
}

TEST_F(RecruitmentBevertonHoltTest, NoSpawningStockMeansNoRecruits) {
  // At steepness 1 the curve alone would be 0 / 0.
  for (const char* steepness : {"0.75", "1"}) {
    SCOPED_TRACE(steepness);
    SetUp();
    recruits_.clear();
    year_ssb_[2000] = 0;
    Build(Configuration({{"steepness", steepness}}));
    Model::Instance()->Iterate();
    EXPECT_EQ(0.0, recruits_[2]);
  }
}

TEST_F(RecruitmentBevertonHoltTest, PhasesRecruitR0UntilThePhaseAfterTheB0PhaseHasRun) {
  // B0 is the SSB at the end of phase p (1000); the third phase sees the SSB of 500 it has just set: 12000/13.
  phase_ssb_ = {1000, 800, 500};
  Build(Configuration({{"steepness", "0.75"}, {"b0", "p"}}, "p q r"));
  Model::Instance()->Iterate();
  ASSERT_EQ(6u, recruits_.size());
  testing::ExpectNumbers({1000, 1000, kRecruitsAtHalf}, Values(recruits_.begin(), recruits_.begin() + 3));

  // With q as the B0 phase all three recruit R0, and 2000 compares 500 (from r) with q's 800.
  SetUp();
  recruits_.clear();
  Build(Configuration({{"steepness", "0.75"}, {"b0", "q"}}, "p q r"));
  Model::Instance()->Iterate();
  // r = 5/8: c = 1 - (11/12)(3/8) = 21/32, true_ycs = (5/8) / (21/32) = 20/21.
  testing::ExpectNumbers({1000, 1000, 1000, 20000.0 / 21.0}, Values(recruits_.begin(), recruits_.begin() + 4));
}

TEST_F(RecruitmentBevertonHoltTest, StandardisesTheChosenYearClassesToAMeanOfOneAtEveryReset) {
  // The year classes of 2000 to 2002 with offset 1 are 1999, 2000 and 2001.
  struct Case {
    const char* name;
    std::string standardise;
    Values standardised;
  };
  const Case cases[] = {
      {"every year: mean 4", "", {0.5, 1, 1.5}},
      {"the second and third: mean 5", "2000 2001", {2, 0.8, 1.2}},
      {"a single year becomes 1", "1999", {1, 4, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    Keywords changes = {{"ycs_values", "2 4 6"}};
    if (!c.standardise.empty()) changes.push_back({"standardise_ycs_years", c.standardise});
    Build(Configuration(changes));
    testing::ExpectNumbers(c.standardised, YearClassStrengths());
    // The values given stay as they are.
    testing::ExpectNumbers({2, 4, 6}, {YcsValues()[0].value(), YcsValues()[1].value(), YcsValues()[2].value()});
  }

  // An estimate writes 1, 1 and 4; the next reset standardises them over every year (mean 2).
  SetUp();
  Build(Configuration({}));
  YcsValues() = {1.0, 1.0, 4.0};
  processes::Manager::Instance().Reset();
  testing::ExpectNumbers({0.5, 0.5, 2}, YearClassStrengths());

  // An estimate sets only the second of 2, 4, 6 with the second and third standardised. Each reset standardises
  // what was given, however often it runs: 2, 3 / 4.5, 6 / 4.5 (mean 4.5), every time. Dividing in place would
  // give 2, 3 / 2.1, 1.2 / 2.1 at the first reset after the estimate (the third already divided by 5).
  SetUp();
  Build(Configuration({{"ycs_values", "2 4 6"}, {"standardise_ycs_years", "2000 2001"}}));
  for (int reset = 0; reset < 3; ++reset) {
    SCOPED_TRACE(reset);
    YcsValues()[1] = 3.0;
    processes::Manager::Instance().Reset();
    testing::ExpectNumbers({2, 3 / 4.5, 6 / 4.5}, YearClassStrengths());
  }
}

TEST_F(RecruitmentBevertonHoltTest, RefusesWhatItCannotCalculate) {
  struct Case {
    const char* name;
    Keywords changes;
    std::string ssb_time_step;
    std::string expected;
  };
  const Case cases[] = {
      {"category",
       {{"categories", "female juvenile"}},
       "one",
       "At line 3 of file t.txt: categories names no category labelled juvenile: the category labels are male, female"},
      {"age above max_age",
       {{"age", "4"}},
       "one",
       "At line 9 of file t.txt: age (4) cannot be greater than the model's max_age (3)"},
      {"proportion count",
       {{"categories", "female male"}},
       "one",
       "At line 3 of file t.txt: categories defined need 1 proportion defined per category. There are 2 categories "
       "and 1 proportions defined."},
      {"proportions sum",
       {{"categories", "female male"}, {"proportions", "0.5 0.6"}},
       "one",
       "At line 4 of file t.txt: proportions sum total is 1.1 when it should be 1.0"},
      // They sum to 1, but a share below 0 puts fewer fish than none in a category.
      {"proportion below 0",
       {{"categories", "female male"}, {"proportions", "-0.5 1.5"}},
       "one",
       "At line 4 of file t.txt: proportions: proportion -0.5 must be between 0.0 and 1.0 (inclusive)"},
      {"proportion above 1",
       {{"categories", "female male"}, {"proportions", "1.5 -0.5"}},
       "one",
       "At line 4 of file t.txt: proportions: proportion 1.5 must be between 0.0 and 1.0 (inclusive)"},
      {"standardise order",
       {{"standardise_ycs_years", "2000 2000"}},
       "one",
       "At line 9 of file t.txt: standardise_ycs_years values must be in numeric ascending order. Value 2000 is not "
       "less than 2000"},
      {"standardise first",
       {{"standardise_ycs_years", "1998 2000"}},
       "one",
       "At line 9 of file t.txt: standardise_ycs_years first value (1998) is less than the model's start_year - "
       "ssb_offset (1999)"},
      {"standardise final",
       {{"standardise_ycs_years", "2000 2002"}},
       "one",
       "At line 9 of file t.txt: standardise_ycs_years final value (2002) is greater than the model's final year - "
       "ssb_offset (2001)"},
      {"ycs count",
       {{"ycs_values", "1 1"}},
       "one",
       "At line 8 of file t.txt: ycs_values need to be defined for every year. Expected 3 but got 2"},
      {"ycs negative",
       {{"ycs_values", "1 -1 1"}},
       "one",
       "At line 8 of file t.txt: ycs_values value -1 cannot be less than 0.0"},
      {"steepness below 0.2",
       {{"steepness", "0.19"}},
       "one",
       "At line 9 of file t.txt: steepness (0.19) must be between 0.2 and 1.0 (inclusive)"},
      {"steepness above 1",
       {{"steepness", "1.01"}},
       "one",
       "At line 9 of file t.txt: steepness (1.01) must be between 0.2 and 1.0 (inclusive)"},
      {"steepness 0.2 is accepted", {{"steepness", "0.2"}}, "one", "no error"},
      {"missing derived quantity",
       {{"ssb", "spawning"}},
       "one",
       "At line 6 of file t.txt: ssb names no derived quantity labelled spawning: the derived quantity labels are ssb"},
      // B0 comes from a phase the model runs: "q" is defined but not among the model's phases.
      {"b0 phase unknown",
       {{"b0", "P"}},
       "one",
       "At line 9 of file t.txt: b0 (P) names no initialisation phase the model runs: the model's "
       "initialisation_phases are p"},
      {"b0 phase not run",
       {{"b0", "q"}},
       "one",
       "At line 9 of file t.txt: b0 (q) names no initialisation phase the model runs: the model's "
       "initialisation_phases are p"},
      {"offset 0 with the SSB in an earlier step is accepted", {{"ssb_offset", "0"}}, "one", "no error"},
      // Step two runs the recruitment before it records the SSB: the latest SSB known to the recruits is that of the
      // year before, which an offset of 2 takes.
      {"offset 0 with the SSB in the same step",
       {{"ssb_offset", "0"}},
       "two",
       "At line 7 of file t.txt: ssb_offset (0) must be at least 2: the SSB (ssb) is recorded in the time step two "
       "after the recruitment, so ssb_offset counts one year more than the lag, and 0 would take the SSB of the year "
       "after the recruitment, which is not recorded when the recruits enter. Write ssb_offset 2 for the SSB of the "
       "year before the recruitment: one more than the lag you mean"},
      {"offset 1, the lag meant, with the SSB in the same step",
       {{"ssb_offset", "1"}},
       "two",
       "At line 7 of file t.txt: ssb_offset (1) must be at least 2: the SSB (ssb) is recorded in the time step two "
       "after the recruitment, so ssb_offset counts one year more than the lag, and 1 would take the SSB of the "
       "recruitment year, which is not recorded when the recruits enter. Write ssb_offset 2 for the SSB of the year "
       "before the recruitment: one more than the lag you mean"},
      {"offset 2 with the SSB in the same step is accepted", {{"ssb_offset", "2"}}, "two", "no error"},
      {"standardised mean of 0",
       {{"ycs_values", "0 1 1"}, {"standardise_ycs_years", "1999"}},
       "one",
       "At line 8 of file t.txt: ycs_values the year class strengths of the standardise_ycs_years have a mean of 0, "
       "so they cannot be standardised to a mean of 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    ::testing::internal::CaptureStdout();
    std::string error = BuildError(Configuration(c.changes, "p", c.ssb_time_step));
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(c.expected, error);
  }
}

// Without initialisation_time_steps the derived quantity records nothing before the model years, so there is no
// B0; the recruitment says so at its ssb line when it builds, not with the phase's position in the first year.
TEST_F(RecruitmentBevertonHoltTest, B0NeedsAnSsbRecordedInTheInitialisation) {
  Lines lines = Configuration({});
  lines.erase(std::find(lines.begin(), lines.end(), "initialisation_time_steps one"));
  ::testing::internal::CaptureStdout();
  std::string error = BuildError(lines);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(
      "At line 6 of file t.txt: ssb(ssb): the derived quantity has no initialisation_time_steps, so it records "
      "nothing in the initialisation phases and B0 cannot be taken from it",
      error);
}

TEST_F(RecruitmentBevertonHoltTest, AB0OfZeroEndsTheRunNamingTheProcess) {
  phase_ssb_ = {0, 0, 0};
  Build(Configuration({}));
  EXPECT_EQ(
      "At line 1 in file t.txt: rec: B0, the SSB (ssb) at the end of the initialisation phase p, is 0, so the "
      "ratio of SSB to B0 cannot be calculated",
      FatalMessage([] { Model::Instance()->Iterate(); }));
}

}  // namespace
}  // namespace korvel
