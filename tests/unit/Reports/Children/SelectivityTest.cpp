// The selectivity report: the curve's parameters as written, in label order, its values at the model's ages as
// they stand when the report runs, and the messages when the curve cannot be found.
#include "Reports/Children/Selectivity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Reports/Children/PopulationReportFixture.h"
#include "Selectivities/Manager.h"

namespace korvel {
namespace {

class SelectivityReportTest : public testing::PopulationReportFixture {
 protected:
  // The model takes lines 1 to 11; the blocks of a test start at line 12.
  static Lines Configuration(const Lines& report) {
    return Join(Join(ModelLines("one", ""), {"@time_step one", "processes grow"}), report);
  }
};

// The values are the raw texts of the block ("0.10" stays as written); the curve's values follow the latest
// reset, not the build.
TEST_F(SelectivityReportTest, ParametersAsWrittenThenTheValueAtEveryModelAge) {
  AddGrowAndCatch();
  Build(Configuration({"@selectivity listed", "type all_values", "v 0.10 0.5 1", "@report curve", "type selectivity",
                       "selectivity listed"}));
  std::shared_ptr<Selectivity> listed = selectivities::Manager::Instance().GetSelectivity("listed");
  (*listed->GetEstimableVector("v"))[0] = 0.25;
  listed->Reset();

  EXPECT_EQ(
      "[curve]\n"
      "report.type: selectivity\n"
      "selectivity.label: listed\n"
      "selectivity.label listed \n"
      "selectivity.type all_values \n"
      "selectivity.v 0.10 0.5 1 \n"
      "Age Value\n"
      "1 0.25(a)\n"
      "2 0.5(a)\n"
      "3 1(a)\n"
      "*end\n"
      "\n",
      Written("curve"));
}

// Both stop the run before the model runs: the missing keyword when the reports validate, the unknown label
// (letter case counts) when they build.
TEST_F(SelectivityReportTest, AMissingOrUnknownCurveStopsTheRun) {
  struct Case {
    Lines report;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"@report curve", "type selectivity", "selectivity Flat"},
       "At line 17 of file t.txt: selectivity names no selectivity labelled Flat: the selectivity labels are flat"},
      {{"@report curve", "type selectivity"},
       "At line 15 of file t.txt the following parameters are required but have not been defined: selectivity "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SetUp();
    AddGrowAndCatch();
    EXPECT_EQ(c.message, BuildError(Configuration(Join({"@selectivity flat", "type constant", "c 1"}, c.report))));
  }
}

}  // namespace
}  // namespace korvel
