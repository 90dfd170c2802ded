// Derived quantities: abundance and biomass recorded after their time step's mortality block in every model
// year and after the initialisation block of the listed steps in every initialisation year, read back by year,
// with the look-back into the initialisation, and by phase; the messages of validation and building.
#include "DerivedQuantities/DerivedQuantity.h"

#include <adolc/drivers/drivers.h>
#include <adolc/taping.h>
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "AnnualCycleFixture.h"
#include "DerivedQuantities/Children/Abundance.h"
#include "DerivedQuantities/Children/Biomass.h"
#include "DerivedQuantities/Manager.h"
#include "Doubles/AgeSizeDouble.h"
#include "Doubles/TestReport.h"
#include "Factory.h"
#include "Selectivities/Manager.h"

namespace korvel {
namespace {

using Lines = std::vector<std::string>;
using Values = std::vector<double>;
using YearValues = std::map<unsigned, double>;

class DerivedQuantityTest : public testing::AnnualCycleFixture {
 protected:
  // "all" selects every age fully, "half" every age by 0.5, "from_two" ages 2 and 3 only.
  static Lines Selectivities() {
    return {"@selectivity all",      "type constant",   "c 1", "@selectivity half", "type constant", "c 0.5",
            "@selectivity from_two", "type knife_edge", "e 2"};
  }
  // An abundance of male and female weighted 1 and 0.5: 4.5 for every fish added at every age.
  static Lines Abundance(const std::string& label, const std::string& time_step, const std::string& initialisation) {
    Lines lines = {"@derived_quantity " + label, "type abundance", "time_step " + time_step, "categories male female",
                   "selectivities all half"};
    if (!initialisation.empty()) lines.push_back("initialisation_time_steps " + initialisation);
    return lines;
  }
  static Lines Configuration(const std::string& time_steps, const std::string& phases, const Lines& rest) {
    return Join(Join(ModelLines(time_steps, phases), Selectivities()), rest);
  }

  static std::shared_ptr<DerivedQuantity> Quantity(const std::string& label) {
    return derivedquantities::Manager::Instance().GetDerivedQuantity(label);
  }
  static YearValues ValuesOf(const DerivedQuantity& quantity) {
    YearValues result;
    for (const auto& entry : quantity.values()) result[entry.first] = entry.second.value();
    return result;
  }
  static std::vector<Values> InitialisationValuesOf(const DerivedQuantity& quantity) {
    std::vector<Values> result;
    for (const auto& phase : quantity.initialisation_values()) {
      result.emplace_back();
      for (const adouble& value : phase) result.back().push_back(value.value());
    }
    return result;
  }
};

TEST_F(DerivedQuantityTest, RecordsOncePerInitialisationYearAndStepAndOncePerModelYear) {
  AddGrowAndCatch();
  Build(Configuration("one two", "init",
                      Join({"@time_step one", "processes grow", "@time_step two", "processes grow",
                            "@initialisation_phase init", "years 3"},
                           Abundance("ssb", "two", "one two"))));
  Model::Instance()->Iterate();

  // Initialisation year k: 2k - 1 fish per age after step one, 2k after step two. The model years follow on
  // from the 6 fish the initialisation left: 8, 10 and 12 after step two.
  const std::shared_ptr<DerivedQuantity> ssb = Quantity("ssb");
  EXPECT_EQ((std::vector<Values>{{4.5, 9, 13.5, 18, 22.5, 27}}), InitialisationValuesOf(*ssb));
  EXPECT_EQ((YearValues{{2000, 36}, {2001, 45}, {2002, 54}}), ValuesOf(*ssb));
}

// Step one runs grow, catch, grow: the quantity records right after catch, both in the initialisation and in the
// model years.
TEST_F(DerivedQuantityTest, RecordsAfterTheMortalityBlock) {
  AddGrowAndCatch();
  Build(Configuration("one", "init",
                      Join({"@time_step one", "processes grow catch grow", "@initialisation_phase init", "years 1"},
                           Abundance("ssb", "one", "one"))));
  Model::Instance()->Iterate();

  // Initialisation: 1, halved to 0.5 (recorded: 2.25), then 1.5. 2000: 2.5, 1.25 (5.625), 2.25.
  // 2001: 3.25, 1.625 (7.3125), 2.625. 2002: 3.625, 1.8125 (8.15625).
  const std::shared_ptr<DerivedQuantity> ssb = Quantity("ssb");
  EXPECT_EQ((std::vector<Values>{{2.25}}), InitialisationValuesOf(*ssb));
  EXPECT_EQ((YearValues{{2000, 5.625}, {2001, 7.3125}, {2002, 8.15625}}), ValuesOf(*ssb));
}

// The i-th selectivity weights the i-th listed category, at each true age; biomass weighs by the category's own
// age size at the current year, which is start_year during the initialisation.
TEST_F(DerivedQuantityTest, SelectivityAndWeightAtAgeOfEachCategory) {
  AddGrowAndCatch();
  testing::AddAgeSizeDouble("heavy", testing::WeightOfYearAndAge(2.0));
  testing::AddAgeSizeDouble("light", testing::WeightOfYearAndAge(1.0));
  Build(Join(Join(ModelLines("one", "init", "heavy light"), Selectivities()),
             {"@time_step one", "processes grow", "@initialisation_phase init", "years 1",  //
              "@derived_quantity count", "type abundance", "time_step one", "initialisation_time_steps one",
              "categories male female", "selectivities from_two half",  //
              "@derived_quantity weight", "type biomass", "time_step one", "initialisation_time_steps one",
              "categories female male", "selectivities half from_two"}));
  Model::Instance()->Iterate();

  // n fish at every age, d = year - 2000. Abundance: male ages 2 and 3 (2n) plus female 0.5 x 3n = 3.5n.
  // Biomass: female 0.5 x n x sum over ages 1-3 of (a + 10d) = n (3 + 15d); male n x sum over ages 2-3 of
  // 2 (a + 10d) = n (10 + 40d); together n (13 + 55d). n = 1 in the initialisation, then 2, 3, 4.
  EXPECT_EQ((std::vector<Values>{{3.5}}), InitialisationValuesOf(*Quantity("count")));
  EXPECT_EQ((YearValues{{2000, 7}, {2001, 10.5}, {2002, 14}}), ValuesOf(*Quantity("count")));
  EXPECT_EQ((std::vector<Values>{{13}}), InitialisationValuesOf(*Quantity("weight")));
  EXPECT_EQ((YearValues{{2000, 26}, {2001, 204}, {2002, 492}}), ValuesOf(*Quantity("weight")));
}

// Phases of 2 and 5 years, one value a year: 4.5 and 9, then 13.5, 18, 22.5, 27, 31.5; then 36, 40.5, 45.
// A selectivity that is 1 at every age is left out of the sum only while no estimate can change it: once an
// estimate targets it, the value on a tape carries its derivative.
TEST_F(DerivedQuantityTest, AnEstimatedSelectivityOfOneStaysInTheSum) {
  const Lines quantity = {"@time_step one", "processes grow",           "@initialisation_phase init",
                          "years 1",        "@derived_quantity weight", "type biomass",
                          "time_step one",  "categories male female",   "selectivities all all"};
  const Lines estimate = {"@estimate selectivity[all].c", "type uniform", "lower_bound 0", "upper_bound 2"};
  // 2 fish at each of the 3 ages of both categories in 2000, each weighing 1: 12 c.
  for (bool estimated : {false, true}) {
    SCOPED_TRACE(estimated ? "estimated" : "not estimated");
    Clear();
    AddGrowAndCatch();
    Build(Configuration("one", "init", estimated ? Join(quantity, estimate) : quantity));
    const short tag = 102;
    trace_on(tag);
    *selectivities::Manager::Instance().GetSelectivity("all")->GetEstimable("c") <<= 1.0;
    Model::Instance()->Iterate();
    adouble value = Quantity("weight")->GetValue(2000) * 1.0;
    double output = 0.0;
    value >>= output;
    trace_off();
    EXPECT_DOUBLE_EQ(12.0, output);
    double c = 1.0;
    double derivative = 0.0;
    ASSERT_GE(gradient(tag, 1, &c, &derivative), 0);
    if (estimated) {
      EXPECT_DOUBLE_EQ(12.0, derivative);
    }
  }
}

TEST_F(DerivedQuantityTest, ReadsBackByYearAndByPhase) {
  AddGrowAndCatch();
  Build(Configuration("one", "first second",
                      Join({"@time_step one", "processes grow", "@initialisation_phase first", "years 2",
                            "@initialisation_phase second", "years 5"},
                           Abundance("ssb", "one", "one"))));
  Model::Instance()->Iterate();
  DerivedQuantity& ssb = *Quantity("ssb");

  // Before start_year the look-back reads the latest phase: one year back is its last value, five (its length)
  // its first.
  const std::vector<std::pair<unsigned, double>> by_year = {
      {2000, 36}, {2002, 45}, {1999, 31.5}, {1998, 27}, {1995, 13.5}};
  for (const auto& entry : by_year) EXPECT_EQ(entry.second, ssb.GetValue(entry.first).value()) << entry.first;
  EXPECT_EQ("this should be going back in to another init phase if possible (ssb)",
            FatalMessage([&] { ssb.GetValue(1994); }));
  EXPECT_EQ("Trying to get a value from the derived quantity ssb for year 2003 when the latest year calculated is 2002",
            FatalMessage([&] { ssb.GetValue(2003); }));

  EXPECT_EQ(9, ssb.GetLastValueFromInitialisation(0).value());
  EXPECT_EQ(31.5, ssb.GetLastValueFromInitialisation(1).value());
  EXPECT_EQ("No values have been calculated for the initialisation value in phase: 2",
            FatalMessage([&] { ssb.GetLastValueFromInitialisation(2); }));

  // A position past a phase's list gives its last value; a phase past the last list the last list's last value.
  const std::vector<std::pair<std::pair<unsigned, unsigned>, double>> by_phase = {
      {{0, 0}, 4.5}, {{0, 1}, 9}, {{0, 7}, 9}, {{1, 4}, 31.5}, {{2, 0}, 31.5}};
  for (const auto& entry : by_phase)
    EXPECT_EQ(entry.second, ssb.GetInitialisationValue(entry.first.first, entry.first.second).value());
}

// A process in step one reads start_year before the quantity of step two has recorded it.
TEST_F(DerivedQuantityTest, StartYearBeforeItIsRecorded) {
  struct Case {
    std::string initialisation_time_steps;
    double read;
    bool warned;
    double before_start;
  };
  // With values from step two in 2 initialisation years (9, 18), the read warns and gives the last one.
  const std::vector<Case> cases = {{"two", 18, true, 18}, {"", 0, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.initialisation_time_steps);
    SetUp();
    AddGrowAndCatch();
    double read = -1;
    AddProcess("read", [&read] {
      const Model& model = *Model::Instance();
      if (model.state() == State::kExecute && model.current_year() == 2000)
        read = Quantity("ssb")->GetValue(2000).value();
    });
    Build(Configuration("one two", "init",
                        Join({"@time_step one", "processes grow read", "@time_step two", "processes grow",
                              "@initialisation_phase init", "years 2"},
                             Abundance("ssb", "two", c.initialisation_time_steps))));
    std::string output;
    {
      testsupport::CapturedStandardOutput captured;
      Model::Instance()->Iterate();
      output = captured.text();
    }
    EXPECT_EQ(c.read, read);
    EXPECT_EQ(c.warned, output.find("Warning: Years to go back is 0 in derived quantity ssb when it shouldn't be\n") !=
                            std::string::npos)
        << output;
    EXPECT_EQ(c.warned, output.find("Source: source/DerivedQuantities/DerivedQuantity:GetValue") != std::string::npos);
    // Once recorded, start_year is read silently: 6 fish after step two of 2000.
    EXPECT_EQ(27, Quantity("ssb")->GetValue(2000).value());
    EXPECT_EQ(c.before_start, Quantity("ssb")->GetValue(1999).value());
  }
  EXPECT_EQ("No values have been calculated for the initialisation value in phase: 0",
            FatalMessage([] { Quantity("ssb")->GetLastValueFromInitialisation(0); }));
}

// A derived phase holds index 0 and records nothing, so the iterative phase's values are filed under index 1.
TEST_F(DerivedQuantityTest, PhasesThatRecordNothingKeepTheirPlace) {
  AddGrowAndCatch();
  Build(Configuration("one", "skip init",
                      Join({"@time_step one", "processes grow", "@initialisation_phase skip", "type derived",
                            "@initialisation_phase init", "years 2"},
                           Abundance("ssb", "one", "one"))));
  Model::Instance()->Iterate();
  DerivedQuantity& ssb = *Quantity("ssb");

  EXPECT_EQ((std::vector<Values>{{}, {4.5, 9}}), InitialisationValuesOf(ssb));
  EXPECT_EQ("No values have been calculated for the initialisation value in phase: 0",
            FatalMessage([&] { ssb.GetLastValueFromInitialisation(0); }));
  EXPECT_EQ(0, ssb.GetInitialisationValue(0, 0).value());
  EXPECT_EQ(9, ssb.GetValue(1999).value());
}

// Each full iteration resets first; a second run with twice the growth keeps only its own values, and what a
// process reads during its initialisation never comes from the first run.
TEST_F(DerivedQuantityTest, ResetLeavesOnlyTheLatestRunsValues) {
  double growth = 1.0;
  std::vector<double> read_in_initialisation;
  AddProcess("read", [&read_in_initialisation] {
    if (Model::Instance()->state() == State::kInitialise)
      read_in_initialisation.push_back(Quantity("ssb")->GetValue(1999).value());
  });
  AddProcess("grow", [&growth] { AddToEveryAge(growth); });
  Build(Configuration("one", "init",
                      Join({"@time_step one", "processes read grow", "@initialisation_phase init", "years 2"},
                           Abundance("ssb", "one", "one"))));

  Model::Instance()->FullIteration();
  EXPECT_EQ((Values{0, 4.5}), read_in_initialisation);
  growth = 2.0;
  read_in_initialisation.clear();
  Model::Instance()->FullIteration();

  // Two fish a year: 2 and 4 fish in the initialisation, then 6, 8 and 10.
  const std::shared_ptr<DerivedQuantity> ssb = Quantity("ssb");
  EXPECT_EQ((Values{0, 9}), read_in_initialisation);
  EXPECT_EQ((std::vector<Values>{{9, 18}}), InitialisationValuesOf(*ssb));
  EXPECT_EQ((YearValues{{2000, 27}, {2001, 36}, {2002, 45}}), ValuesOf(*ssb));
}

TEST_F(DerivedQuantityTest, ValidationAndBuildMessages) {
  struct Case {
    std::string keyword;
    std::string value;
    std::string message;
  };
  // The quantity's block comes first: lines 1 to 5, then the keyword of the case at line 6 in place of its
  // usual value.
  const std::vector<Case> cases = {
      // "*" expands to both categories before the count is checked.
      {"selectivities", "all",
       "At line 6 of file t.txt: selectivities count (1)  is not the same as the categories count (2)"},
      {"selectivities", "all hlaf",
       "At line 6 of file t.txt: selectivities names no selectivity labelled hlaf: the selectivity labels are all, "
       "half, from_two"},
      {"time_step", "three",
       "At line 6 of file t.txt: time_step names no time step labelled three: the time step labels are one"},
      {"initialisation_time_steps", "one three",
       "At line 6 of file t.txt: initialisation_time_steps names no time step labelled three: the time step labels are "
       "one"},
      // Every label is one category, checked exactly when the quantity validates.
      {"categories", "male Female",
       "At line 6 of file t.txt: categories names no category labelled Female: the category labels are male, female"},
      {"categories", "male+female female",
       "At line 6 of file t.txt: categories names no category labelled male+female: the category labels are male, "
       "female"},
  };
  const std::vector<std::pair<std::string, std::string>> usual = {
      {"time_step", "one"}, {"categories", "*"}, {"selectivities", "all half"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    SetUp();
    AddGrowAndCatch();
    Lines lines = {"@derived_quantity ssb", "type abundance"};
    for (const auto& keyword : usual)
      if (keyword.first != c.keyword) lines.push_back(keyword.first + " " + keyword.second);
    lines.resize(5, "");
    lines.push_back(c.keyword + " " + c.value);
    EXPECT_EQ(c.message, BuildError(Join(lines, Configuration("one", "", {"@time_step one", "processes grow"}))));
  }
}

TEST_F(DerivedQuantityTest, ManagerFindsTheExactLabelAndLeavesNoneToTheCaller) {
  AddGrowAndCatch();
  Build(Configuration(
      "one", "",
      Join(Join({"@time_step one", "processes grow"}, Abundance("ssb", "one", "")),
           {"@derived_quantity Ssb", "type biomass", "time_step one", "categories male", "selectivities all"})));
  EXPECT_EQ(derivedquantities::Manager::Instance().objects().front(), Quantity("ssb"));
  EXPECT_EQ(derivedquantities::Manager::Instance().objects().back(), Quantity("Ssb"));

  std::string output;
  std::shared_ptr<DerivedQuantity> missing;
  {
    testsupport::CapturedStandardOutput captured;
    missing = Quantity("SSB");
    output = captured.text();
  }
  // The caller says so at the line that names the label; a warning here could say only that none was found.
  EXPECT_EQ(nullptr, missing);
  EXPECT_EQ("", output);
}

TEST_F(DerivedQuantityTest, FactoryMakesTheQuantityTheTypeNames) {
  struct Case {
    std::string object_type;
    std::string sub_type;
    const char* kind;
  };
  const std::vector<Case> cases = {{"derived_quantity", "abundance", "abundance"},
                                   {"derived_quantities", "biomass", "biomass"},
                                   {"Derived_Quantity", "Biomass", "biomass"},
                                   {"derived_quantity", "numbers", ""},
                                   {"derived", "abundance", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object_type + " / " + c.sub_type);
    std::size_t before = derivedquantities::Manager::Instance().objects().size();
    std::string object_type = c.object_type;
    std::string sub_type = c.sub_type;
    std::shared_ptr<base::Object> object = Factory::Create(object_type, sub_type);
    std::string kind;
    if (dynamic_cast<derivedquantities::Abundance*>(object.get())) kind = "abundance";
    if (dynamic_cast<derivedquantities::Biomass*>(object.get())) kind = "biomass";
    EXPECT_EQ(c.kind, kind);
    EXPECT_EQ(before + (kind.empty() ? 0 : 1), derivedquantities::Manager::Instance().objects().size());
  }
}

}  // namespace
}  // namespace korvel
