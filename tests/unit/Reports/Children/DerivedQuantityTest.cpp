// The derived-quantity report: every derived quantity with its values per initialisation phase and per year, as
// plain numbers.
#include "Reports/Children/DerivedQuantity.h"

#include <gtest/gtest.h>

#include "Reports/Children/PopulationReportFixture.h"

namespace korvel {
namespace {

class DerivedQuantityReportTest : public testing::PopulationReportFixture {
 protected:
  // "grow" adds a fish at every age in each step it runs in. The abundances weigh male 1 and female 0.5 over
  // three ages: 4.5 for every fish at each age.
  void BuildModel(const std::string& phases, const Lines& phase_blocks) {
    AddGrowAndCatch();
    Lines lines =
        Join(ModelLines("one", phases), {"@time_step one", "processes grow", "@selectivity all", "type constant", "c 1",
                                         "@selectivity half", "type constant", "c 0.5"});
    lines = Join(lines, phase_blocks);
    lines = Join(lines, {"@derived_quantity early", "type abundance", "time_step one", "initialisation_time_steps one",
                         "categories male female", "selectivities all half",  //
                         "@derived_quantity late", "type abundance", "time_step one", "categories male female",
                         "selectivities all half",  //
                         "@report quantities", "type derived_quantity"});
    Build(lines);
  }
};

// The derived phase takes index 0 and records nothing, so its line has no values; the iterative phase's two
// years record 1 and 2 fish (4.5, 9), the model years 3, 4 and 5 (13.5, 18, 22.5). A quantity that does not
// record during the initialisation has no phase lines at all.
TEST_F(DerivedQuantityReportTest, PhasesInOrderThenYearsForEveryQuantity) {
  BuildModel("skip warm", {"@initialisation_phase skip", "type derived", "@initialisation_phase warm", "years 2"});
  Model::Instance()->Iterate();

  EXPECT_EQ(
      "derived_quantity: quantities\n"
      "derived quantity: early\n"
      "Init phase: 0 = \n"
      "Init phase: 1 = 4.5 9 \n"
      "Values [Year = Value]:\n"
      "2000 = 13.5\n"
      "2001 = 18\n"
      "2002 = 22.5\n"
      "derived quantity: late\n"
      "Values [Year = Value]:\n"
      "2000 = 13.5\n"
      "2001 = 18\n"
      "2002 = 22.5\n"
      "*end\n"
      "\n",
      Written("quantities"));
}

TEST_F(DerivedQuantityReportTest, BeforeAnyRunEachQuantityHasItsValuesLineAlone) {
  BuildModel("warm", {"@initialisation_phase warm", "years 2"});

  EXPECT_EQ(
      "derived_quantity: quantities\n"
      "derived quantity: early\n"
      "Values [Year = Value]:\n"
      "derived quantity: late\n"
      "Values [Year = Value]:\n"
      "*end\n"
      "\n",
      Written("quantities"));
}

}  // namespace
}  // namespace korvel
