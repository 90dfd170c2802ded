// The abundance and biomass observations and their time-step and process variants: the expected values from the
// snapshot and the partition, the pairing of selectivities with categories, q, the layout of observed and error
// values by year, scoring, simulation, reset, and the messages of validation and build.
#include "Observations/Children/IndexObservation/IndexObservation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Doubles/AgeSizeDouble.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Observations/ObservationFixture.h"

namespace korvel {
namespace {

using Texts = std::vector<std::string>;
using Numbers = std::vector<double>;

// Builds observation blocks from text lines and runs them through the fixture: load and build, set
// numbers, run a year, then read the expected values, comparisons and scores.
class IndexObservationTest : public testing::ObservationFixture {
 protected:
  // An observation block of the type with the lines given after the header and type, starting at line 25.
  static Texts Block(const std::string& type, const Texts& lines) {
    // Every block opens with the observation header and its type line. The case's lines follow in
    // the order given.
    Texts block = {"@observation index", "type " + type};
    block.insert(block.end(), lines.begin(), lines.end());
    return block;
  }
  // One year (2000), the collections male and female, both selectivities flat, likelihood none.
  static Texts Standard(const std::string& type, const Texts& extra, const std::string& time_step = "time_step one") {
    // One year times two collections gives two obs values. The single error value covers both.
    Texts lines = {
        time_step,    "likelihood none", "categories male female", "selectivities flat flat", "catchability q",
        "years 2000", "obs 1 1",         "error_value 0.2"};
    lines.insert(lines.end(), extra.begin(), extra.end());
    return Block(type, lines);
  }
  // Builds, gives every category mean weight = age, sets the standard numbers and runs 2000.
  void RunStandard(const Texts& block) {
    // The weight of each category is set on the partition after the build and before the numbers
    // are set, so biomass comes out as the sum of numbers times age.
    LoadAndBuild(block);
    for (const char* category : {"male", "female"})
      Partition::Instance().category(category).age_size_weight_ = std::make_shared<testing::WeightIsAge>();
    SetStandardNumbers();
    RunYear(2000);
  }
};

// Compares with a relative tolerance of 1e-9 × (1 + |expected|): for 300 that is about 3.01e-7.
// The ASSERT on size stops the loop before it reads past the end of actual.
void ExpectValues(const Numbers& expected, const Numbers& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(expected[i], actual[i], 1e-9 * (1.0 + std::abs(expected[i]))) << "at position " << i;
}

TEST_F(IndexObservationTest, ExpectedValuesFollowTheVariantAndItsProportion) {
  // male 100 200 300 and female 10 20 30 before "halve", half of each after it; q = 0.5.
  // Numbers: male 600 -> 300, female 60 -> 30. Weighted by age: male 1400 -> 700, female 140 -> 70.
  struct Case {
    const char* type;
    Texts extra;
    Numbers expected;  // male, female
  };
  // Abundance at p 0.5: 600 + (300 − 600) × 0.5 = 450, times q 0.5 = 225. Leaving out the
  // proportion gives the same as 0.5. Biomass at 0.5: 1400 + (700 − 1400) × 0.5 = 1050. Process
  // abundance at 0.5: |600 − 300| × 0.5 = 150, and with no process_proportion it is also 0.5.
  const Case cases[] = {
      // start + (end - start) p, times q.
      {"abundance", {"time_step_proportion 0"}, {600 * 0.5, 60 * 0.5}},
      {"abundance", {"time_step_proportion 1"}, {300 * 0.5, 30 * 0.5}},
      {"abundance", {"time_step_proportion 0.5"}, {450 * 0.5, 45 * 0.5}},
      {"abundance", {}, {450 * 0.5, 45 * 0.5}},
      {"biomass", {"time_step_proportion 0.5"}, {1050 * 0.5, 105 * 0.5}},
      {"biomass", {"time_step_proportion 0"}, {1400 * 0.5, 140 * 0.5}},
      // |start - end| p, times q: the size of the change the process made.
      {"process_abundance", {"process halve", "process_proportion 0.5"}, {150 * 0.5, 15 * 0.5}},
      {"process_abundance", {"process halve"}, {150 * 0.5, 15 * 0.5}},
      {"process_abundance", {"process halve", "process_proportion 1"}, {300 * 0.5, 30 * 0.5}},
      {"process_abundance", {"process halve", "process_proportion 0"}, {0, 0}},
      {"process_biomass", {"process halve", "process_proportion 1"}, {700 * 0.5, 70 * 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + (c.extra.empty() ? "" : c.extra.back()));
    // Both the model and the observations are cleared, so each case builds and runs from nothing
    // and no earlier case's observation is left in place.
    ObservationFixture::Clear();
    ClearObservations();
    RunStandard(Standard(c.type, c.extra));
    ExpectValues(c.expected, Expected(2000));
  }
}

TEST_F(IndexObservationTest, SelectivitiesPairWithCategoriesAcrossCollections) {
  // Collections male+female and female; selectivities flat, half, half go to male, female (first collection) and
  // female (second). Before the block: (600 x 1 + 60 x 0.5) x 0.5 = 315 and 60 x 0.5 x 0.5 = 15.
  RunStandard(Block(
      "abundance", {"time_step one", "likelihood none", "categories male+female female", "selectivities flat half half",
                    "catchability q", "years 2000", "obs 1 1", "error_value 0.2", "time_step_proportion 0"}));
  // 315 comes from the first collection, which adds male at selectivity 1 and female at 0.5. 15
  // comes from female alone at 0.5.
  ExpectValues({315, 15}, Expected(2000));
  // A comparison is labelled with the collection as written, plus sign included, not with its
  // single categories.
  EXPECT_EQ("male+female", TheObservation()->comparisons().at(2000)[0].category);
  EXPECT_EQ("female", TheObservation()->comparisons().at(2000)[1].category);
}

TEST_F(IndexObservationTest, AnEstimateOnQChangesTheNextExpectedValues) {
  LoadAndBuild(Standard("abundance", {"time_step_proportion 0"}));
  // FindEstimable returns a pointer to the q that the observation uses. Setting it after the build
  // and before the run makes the next expected values 600 × 2 = 1200 and 60 × 2 = 120.
  adouble* q = ObjectsFinder::FindEstimable("catchability[q].q");
  ASSERT_NE(nullptr, q);
  *q = 2.0;
  SetStandardNumbers();
  RunYear(2000);
  ExpectValues({600 * 2.0, 60 * 2.0}, Expected(2000));
}

TEST_F(IndexObservationTest, ObservedAndErrorValuesAreLaidOutYearByYearInCollectionOrder) {
  // Four obs and four error values for two years and two collections are read year by year, and
  // within a year collection by collection: 2000 male, 2000 female, 2001 male, 2001 female.
  LoadAndBuild(Block("abundance", {"time_step one", "likelihood none", "categories male female",
                                   "selectivities flat flat", "catchability q", "years 2000 2001", "obs 10 20 30 40",
                                   "error_value 0.1 0.2 0.3 0.4", "process_error 0.05"}));
  // Numbers are set again before each year, so each year starts from the same partition.
  SetStandardNumbers();
  RunYear(2000);
  SetStandardNumbers();
  RunYear(2001);

  const Observation::Comparisons& comparisons = TheObservation()->comparisons();
  ASSERT_EQ(2u, comparisons.size());
  struct Pair {
    unsigned year;
    std::size_t index;
    const char* category;
    double observed;
    double error_value;
  };
  const Pair pairs[] = {{2000, 0, "male", 10, 0.1},
                        {2000, 1, "female", 20, 0.2},
                        {2001, 0, "male", 30, 0.3},
                        {2001, 1, "female", 40, 0.4}};
  for (const Pair& pair : pairs) {
    SCOPED_TRACE(std::to_string(pair.year) + " " + pair.category);
    ASSERT_EQ(2u, comparisons.at(pair.year).size());
    const observations::Comparison& comparison = comparisons.at(pair.year)[pair.index];
    EXPECT_EQ(pair.category, comparison.category);
    // The comparisons of these observations carry age 0.
    EXPECT_EQ(0, comparison.age);
    EXPECT_DOUBLE_EQ(pair.observed, comparison.observed.value());
    // The error value and the process error land in their own fields, not swapped.
    EXPECT_DOUBLE_EQ(pair.error_value, comparison.error_value.value());
    EXPECT_DOUBLE_EQ(0.05, comparison.process_error.value());
    // With no delta line, delta is 1e-10.
    EXPECT_DOUBLE_EQ(1e-10, comparison.delta.value());
    EXPECT_DOUBLE_EQ(0.0, comparison.score.value());
  }
  // "none" scores every pair 0, and the year's score exists all the same.
  ASSERT_EQ(2u, TheObservation()->scores().size());
  EXPECT_DOUBLE_EQ(0.0, TheObservation()->scores().at(2000).value());
}

TEST_F(IndexObservationTest, OneErrorValueStandsForEveryObservedValue) {
  // A single error value 0.25 is copied to all four comparisons, over both years and both
  // collections.
  LoadAndBuild(
      Block("biomass", {"time_step one", "likelihood none", "categories male female", "selectivities flat flat",
                        "catchability q", "years 2000 2001", "obs 1 2 3 4", "error_value 0.25"}));
  for (unsigned year : {2000u, 2001u}) {
    SetStandardNumbers();
    RunYear(year);
    for (const observations::Comparison& comparison : TheObservation()->comparisons().at(year))
      EXPECT_DOUBLE_EQ(0.25, comparison.error_value.value());
  }
}

// male: cv × E = 0.2 × 300 = 60, (360 − 300) / 60 = 1, so ln 60 + 0.5. female: 0.2 × 30 = 6, (24 −
// 30) / 6 = −1, so ln 6 + 0.5. The year's score is their sum, about 6.8861.
TEST_F(IndexObservationTest, NormalScoresAddUpIntoTheYearsScore) {
  // E = 300 (male) and 30 (female) before the block. Normal: ln(cv E) + ((O - E) / (cv E))^2 / 2.
  // male O 360, cv 0.2: ln 60 + 0.5 = 4.5943445622221; female O 24: ln 6 + 0.5 = 2.291759469228055.
  RunStandard(
      Block("abundance", {"time_step one", "likelihood normal", "categories male female", "selectivities flat flat",
                          "catchability q", "years 2000", "obs 360 24", "error_value 0.2", "time_step_proportion 0"}));
  const std::vector<observations::Comparison>& year = TheObservation()->comparisons().at(2000);
  ASSERT_EQ(2u, year.size());
  EXPECT_NEAR(4.5943445622221, year[0].score.value(), 1e-12);
  EXPECT_NEAR(2.291759469228055, year[1].score.value(), 1e-12);
  EXPECT_NEAR(6.886104031450156, TheObservation()->scores().at(2000).value(), 1e-12);
}

TEST_F(IndexObservationTest, ResetForgetsTheLastIterationSoTheNextReportsTheSame) {
  RunStandard(
      Block("abundance", {"time_step one", "likelihood normal", "categories male female", "selectivities flat flat",
                          "catchability q", "years 2000", "obs 360 24", "error_value 0.2", "time_step_proportion 0"}));
  // Kept so that the runs after a reset can be checked against it.
  const double first_score = TheObservation()->scores().at(2000).value();

  // Reset clears both the comparisons and the scores of the observation.
  observations::Manager::Instance().Reset();
  EXPECT_TRUE(TheObservation()->scores().empty());
  EXPECT_TRUE(TheObservation()->comparisons().empty());

  // Resetting before each run keeps comparisons and scores from building up across iterations.
  // Every run then holds one year with the same values and score.
  for (int iteration = 0; iteration < 2; ++iteration) {
    observations::Manager::Instance().Reset();
    SetStandardNumbers();
    RunYear(2000);
    ASSERT_EQ(1u, TheObservation()->comparisons().size());
    ExpectValues({300, 30}, Expected(2000));
    ASSERT_EQ(1u, TheObservation()->scores().size());
    EXPECT_DOUBLE_EQ(first_score, TheObservation()->scores().at(2000).value());
  }
}

TEST_F(IndexObservationTest, RunsOnlyInItsYearsAndIgnoresYearsTheModelNeverRuns) {
  // The model runs 2000 and 2001, while the observation asks for 2001 and 2005. 2000 is not one of
  // its years and 2005 never runs, so only 2001 gets comparisons and a score.
  LoadAndBuild(Block("process_abundance",
                     {"time_step one", "likelihood none", "categories male female", "selectivities flat flat",
                      "catchability q", "years 2001 2005", "obs 1 1 1 1", "error_value 0.2", "process halve"}));
  for (unsigned year : {2000u, 2001u}) {
    SetStandardNumbers();
    RunYear(year);
  }
  ASSERT_EQ(1u, TheObservation()->comparisons().size());
  EXPECT_EQ(1u, TheObservation()->comparisons().count(2001));
  EXPECT_EQ(1u, TheObservation()->scores().size());
}

TEST_F(IndexObservationTest, ASimulationSavesDrawnValuesAndScoresNothing) {
  // The run mode is set before the block is loaded and run.
  testing::ModelAccess::SetRunMode(RunMode::kSimulation);
  RunStandard(
      Block("abundance", {"time_step one", "likelihood normal", "categories male female", "selectivities flat flat",
                          "catchability q", "years 2000", "obs 360 24", "error_value 0.2", "time_step_proportion 0"}));
  // A simulation keeps the expected values, sets each comparison's score to 0 and puts a finite
  // drawn value in observed.
  EXPECT_TRUE(TheObservation()->scores().empty());
  const std::vector<observations::Comparison>& year = TheObservation()->comparisons().at(2000);
  ASSERT_EQ(2u, year.size());
  ExpectValues({300, 30}, Expected(2000));
  for (const observations::Comparison& comparison : year) {
    EXPECT_DOUBLE_EQ(0.0, comparison.score.value());
    EXPECT_TRUE(std::isfinite(comparison.observed.value()));
  }
  // Normal draws around 300 and 30: neither is the configured value it replaced.
  EXPECT_NE(360.0, year[0].observed.value());
  EXPECT_NE(24.0, year[1].observed.value());
}

TEST_F(IndexObservationTest, ValidationAndBuildMessages) {
  struct Case {
    const char* name;
    std::string type;
    Texts lines;
    std::string keyword;
    std::string message;  // after the keyword's location and ": "
  };
  // The six lines every case shares, for two years. with() appends a case's obs, error and
  // proportion lines to them.
  const Texts two_years = {"time_step one",           "likelihood none", "categories male female",
                           "selectivities flat flat", "catchability q",  "years 2000 2001"};
  auto with = [&](Texts extra) {
    Texts lines = two_years;
    lines.insert(lines.end(), extra.begin(), extra.end());
    return lines;
  };
  // "a year listed twice" also has six obs for two distinct years, but the repeat is what gets
  // reported. In "the first year that repeats" 2000 is named, because its second listing comes
  // before that of 2001. In "unknown catchability" the proportion 1.5 is out of range too, yet the
  // catchability is what gets reported. The obs count is 2 collections × 2 years = 4, and
  // error_value takes 1 or 4.
  const Case cases[] = {
      {"negative delta", "abundance", with({"obs 1 1 1 1", "error_value 0.2", "delta -1"}), "delta",
       "delta (-1) cannot be less than 0.0"},
      {"negative process error", "biomass", with({"obs 1 1 1 1", "error_value 0.2", "process_error -1"}),
       "process_error", "process_error (-1) cannot be less than 0.0"},
      // The values are laid out by year, so a repeated year is refused before they are counted.
      {"a year listed twice", "abundance",
       Texts{"time_step one", "likelihood none", "categories male female", "selectivities flat flat", "catchability q",
             "years 2000 2001 2000", "obs 1 1 1 1 1 1", "error_value 0.2"},
       "years", "year 2000 is listed more than once"},
      {"the first year that repeats is named", "process_biomass",
       Texts{"time_step one", "likelihood none", "categories male female", "selectivities flat flat", "catchability q",
             "years 2001 2000 2000 2001", "obs 1 1", "error_value 0.2", "process halve"},
       "years", "year 2000 is listed more than once"},
      {"a year listed twice for biomass", "biomass",
       Texts{"time_step one", "likelihood none", "categories male female", "selectivities flat flat", "catchability q",
             "years 2000 2000", "obs 1 1 1 1", "error_value 0.2"},
       "years", "year 2000 is listed more than once"},
      {"a year listed twice for process abundance", "process_abundance",
       Texts{"time_step one", "likelihood none", "categories male female", "selectivities flat flat", "catchability q",
             "years 2000 2000", "obs 1 1 1 1", "error_value 0.2", "process halve"},
       "years", "year 2000 is listed more than once"},
      // Every likelihood of these observations divides by the error value or takes its logarithm.
      {"error value zero", "abundance", with({"obs 1 1 1 1", "error_value 0.2 0 0.2 0.2"}), "error_value",
       "error_value (0) cannot be equal to or less than 0.0"},
      {"error value negative", "process_biomass", with({"obs 1 1 1 1", "error_value -0.3", "process halve"}),
       "error_value", "error_value (-0.3) cannot be equal to or less than 0.0"},
      {"obs count", "abundance", with({"obs 1 1 1", "error_value 0.2"}), "obs",
       "3 values are given, but obs takes one per category collection and year: 2 collections x 2 years (the years of "
       "line 32) = 4 values"},
      {"error value count", "abundance", with({"obs 1 1 1 1", "error_value 0.1 0.2 0.3"}), "error_value",
       "3 values are given, but error_value takes one for all obs values or one per obs value: 1 or 4 values"},
      {"obs not a number", "abundance", with({"obs 1 1 abc 1", "error_value 0.2"}), "obs",
       "the value abc at position 3 is not a number"},
      {"obs zero", "abundance", with({"obs 1 0 1 1", "error_value 0.2"}), "obs",
       "obs value 0 cannot be less than or equal to 0.0"},
      {"obs negative", "process_biomass", with({"obs 1 1 1 -2", "error_value 0.2", "process halve"}), "obs",
       "obs value -2 cannot be less than or equal to 0.0"},
      {"lognormal_with_q", "abundance",
       Texts{"time_step one", "likelihood lognormal_with_q", "categories male female", "selectivities flat flat",
             "catchability q", "years 2000", "obs 1 1", "error_value 0.2"},
       "likelihood",
       "likelihood lognormal_with_q is not supported by the Abundance observation, which takes normal, lognormal or "
       "none"},
      {"multinomial for biomass", "process_biomass",
       Texts{"time_step one", "likelihood multinomial", "categories male female", "selectivities flat flat",
             "catchability q", "years 2000", "obs 1 1", "error_value 0.2", "process halve"},
       "likelihood",
       "likelihood multinomial is not supported by the biomass observation, which takes normal, lognormal or none"},
      {"unknown catchability", "abundance",
       Texts{"time_step one", "likelihood none", "categories male female", "selectivities flat flat",
             "catchability nope", "years 2000", "obs 1 1", "error_value 0.2", "time_step_proportion 1.5"},
       "catchability", "names no catchability labelled nope: the catchability labels are q"},
      {"one selectivity for a collection of two", "biomass",
       Texts{"time_step one", "likelihood none", "categories male+female", "selectivities flat", "catchability q",
             "years 2000", "obs 1", "error_value 0.2"},
       "selectivities", "number of selectivities provided (1) does not match the number of categories provided (2)"},
      {"proportion above 1", "abundance", with({"obs 1 1 1 1", "error_value 0.2", "time_step_proportion 1.5"}),
       "time_step_proportion", "time_step_proportion (1.5) must be between 0.0 and 1.0"},
      {"proportion below 0", "biomass", with({"obs 1 1 1 1", "error_value 0.2", "time_step_proportion -0.1"}),
       "time_step_proportion", "time_step_proportion (-0.1) must be between 0.0 and 1.0"},
      {"process proportion above 1", "process_abundance",
       with({"obs 1 1 1 1", "error_value 0.2", "process halve", "process_proportion 1.5"}), "process_proportion",
       "process_proportion (1.5) must be between 0.0 and 1.0"},
      {"process proportion below 0", "process_biomass",
       with({"obs 1 1 1 1", "error_value 0.2", "process halve", "process_proportion -0.1"}), "process_proportion",
       "process_proportion (-0.1) must be between 0.0 and 1.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObservationFixture::Clear();
    ClearObservations();
    std::string message = BuildError(Block(c.type, c.lines));
    // A message that starts "names no " follows the location after one blank. Every other message
    // follows it after ": ".
    EXPECT_EQ(Location(c.keyword) + (c.message.rfind("names no ", 0) == 0 ? " " : ": ") + c.message, message);
  }
}

TEST_F(IndexObservationTest, LabelsThatNameNothingAreReportedAfterTheLocationAndOneBlank) {
  struct Case {
    std::string type;
    std::string line;
    std::string keyword;
    std::string label;
    std::string kind_and_labels;
  };
  const Case cases[] = {
      {"abundance", "time_step two", "time_step", "two", "time step labelled two: the time step labels are one"},
      {"biomass", "time_step two", "time_step", "two", "time step labelled two: the time step labels are one"},
      // The process label must match exactly, letter case included.
      {"process_abundance", "process Halve", "process", "Halve",
       "process labelled Halve: the process labels are halve"},
      {"process_biomass", "process nope", "process", "nope", "process labelled nope: the process labels are halve"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type + " " + c.line);
    ObservationFixture::Clear();
    ClearObservations();
    // A time step line replaces the standard one. Any other line is added after the standard
    // lines.
    const bool names_the_step = c.keyword == "time_step";
    std::string message = BuildError(names_the_step ? Standard(c.type, {}, c.line) : Standard(c.type, {c.line}));
    EXPECT_EQ(Location(c.keyword) + " names no " + c.kind_and_labels, message);
  }
}

// The process calls the observation from the time step the observation names; a step that does not run the process
// would leave the observation unmade without a word.
TEST_F(IndexObservationTest, AProcessObservationNamesATimeStepThatRunsItsProcess) {
  for (const std::string type : {"process_abundance", "process_biomass"}) {
    SCOPED_TRACE(type);
    ObservationFixture::Clear();
    ClearObservations();
    // The label of the step follows the location after one blank, and the process is named in the
    // rest of the message.
    EXPECT_EQ(Location("time_step") + " two: the process halve does not run in this time step of the model",
              BuildError(Standard(type, {"process halve"}, "time_step two")));
  }
}

}  // namespace
}  // namespace korvel
