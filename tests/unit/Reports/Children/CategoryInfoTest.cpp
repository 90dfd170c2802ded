// The category report: every category with its ages and years, closed by its own end line.
#include "Reports/Children/CategoryInfo.h"

#include <gtest/gtest.h>

#include "Reports/Children/PopulationReportFixture.h"

namespace korvel {
namespace {

class CategoryInfoReportTest : public testing::PopulationReportFixture {};

// Each years line ends with a blank and each category with an empty line; standard output adds no second end
// line after the report's own.
TEST_F(CategoryInfoReportTest, ListsEveryCategoryInOrderAndEndsWithItsOwnEndLine) {
  AddGrowAndCatch();
  Build(Join(ModelLines("one", ""), {"@time_step one", "processes grow", "@report cats", "type category_info"}));

  EXPECT_EQ(
      "*category_info: cats\n"
      "Category: male\n"
      "min_age: 1\n"
      "max_age: 3\n"
      "years: 2000 2001 2002 \n"
      "\n"
      "Category: female\n"
      "min_age: 1\n"
      "max_age: 3\n"
      "years: 2000 2001 2002 \n"
      "\n"
      "*end\n"
      "\n",
      Written("cats"));
}

}  // namespace
}  // namespace korvel
