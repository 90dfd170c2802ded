// The mean-weight report: every category's mean weights and mean sizes at its ages, by model and projection
// year, in the default number format, closed by its own end line.
#include "Reports/Children/PartitionMeanWeight.h"

#include <gtest/gtest.h>

#include <string>

#include "Doubles/AgeSizeDouble.h"
#include "Reports/Children/PopulationReportFixture.h"

namespace korvel {
namespace {

// Mean weight scale x (age + 10 x (year - 2000)); mean size age x 10^6 / 3 x (year - 1999), large enough to
// show the exponent form of the default format.
void AddAgeSize(const std::string& label, double scale) {
  testing::AddAgeSizeDouble(label, testing::WeightOfYearAndAge(scale), [](unsigned year, unsigned age) {
    return age * 1e6 / 3.0 * (static_cast<double>(year) - 1999.0);
  });
}

using PartitionMeanWeightReportTest = testing::PopulationReportFixture;

// A projection_final_year after final_year adds its years to the rows, although the report runs in basic runs.
TEST_F(PartitionMeanWeightReportTest, WeightsThenSizesByYearForEveryCategory) {
  AddGrowAndCatch();
  AddAgeSize("heavy", 1.5);
  AddAgeSize("light", 1.0);
  Lines model = ModelLines("one", "", "heavy light");
  model.insert(model.begin() + 1, "projection_final_year 2003");
  Build(Join(model, {"@time_step one", "processes grow", "@report weights", "type partition_mean_weight"}));

  const std::string sizes =
      "age_sizes:\n"
      "2000: 333333(a) 666667(a) 1e+06(a) \n"
      "2001: 666667(a) 1.33333e+06(a) 2e+06(a) \n"
      "2002: 1e+06(a) 2e+06(a) 3e+06(a) \n"
      "2003: 1.33333e+06(a) 2.66667e+06(a) 4e+06(a) \n";
  EXPECT_EQ(
      "*weights\n"
      "category: male\n"
      "mean_weights:\n"
      "2000: 1.5(a) 3(a) 4.5(a) \n"
      "2001: 16.5(a) 18(a) 19.5(a) \n"
      "2002: 31.5(a) 33(a) 34.5(a) \n"
      "2003: 46.5(a) 48(a) 49.5(a) \n" +
          sizes +
          "category: female\n"
          "mean_weights:\n"
          "2000: 1(a) 2(a) 3(a) \n"
          "2001: 11(a) 12(a) 13(a) \n"
          "2002: 21(a) 22(a) 23(a) \n"
          "2003: 31(a) 32(a) 33(a) \n" +
          sizes +
          "*end\n"
          "\n",
      Written("weights"));
}

}  // namespace
}  // namespace korvel
