#include "Model/Model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelFixture.h"

namespace korvel {
namespace {

TEST(ModelTest, SimulationSuffixes) {
  struct Case {
    unsigned candidate, candidates;
    const char* suffix;
  };
  // The width is floor(log10(N + 1)) + 1: 2 digits for 9 and 10 candidates, 3 for 99 and 100.
  for (const Case& test :
       {Case{1, 9, ".01"}, Case{9, 9, ".09"}, Case{1, 10, ".01"}, Case{10, 10, ".10"}, Case{1, 99, ".001"},
        Case{99, 99, ".099"}, Case{1, 100, ".001"}, Case{100, 100, ".100"}, Case{1, 1, ".1"}, Case{3, 3, ".3"}})
    EXPECT_EQ(Model::SimulationSuffix(test.candidate, test.candidates), test.suffix)
        << test.candidate << " of " << test.candidates;
}

TEST(ModelTest, YearsRunOnIntoTheProjection) {
  Model model;
  model.parameters().set_defining_file_name("korvel.txt");
  for (const auto& entry : std::vector<std::pair<std::string, std::string>>{{"start_year", "1990"},
                                                                            {"final_year", "1992"},
                                                                            {"min_age", "1"},
                                                                            {"max_age", "3"},
                                                                            {"time_steps", "one"},
                                                                            {"projection_final_year", "1994"}})
    ASSERT_TRUE(model.parameters().Add(entry.first, entry.second, "korvel.txt", 1));
  model.parameters().Populate();
  EXPECT_EQ(model.years(), (std::vector<unsigned>{1990, 1991, 1992, 1993, 1994}));
  EXPECT_EQ(model.age_spread(), 3u);
}

class ModelValidateTest : public testing::ModelFixture {
 protected:
  // The model's validation of a small model whose only time step ages its one category.
  static std::string ValidateError(const testing::MinimalModel& model) {
    Load(model.Then({"@time_step one", "processes ageing", "@ageing ageing", "categories male"}));
    return FatalMessage([] { testing::ModelAccess::ValidateModel(); });
  }
};

// The partition spans at most 1000 ages, counted without wrapping: max_age - min_age + 1 is zero in 32 bits for
// ages 0 to 4294967295. Ages near the top of the range are fine while their span is small.
TEST_F(ModelValidateTest, AgeSpanStopsAtAThousandAges) {
  struct Case {
    unsigned min_age, max_age;
    std::string message;
  };
  const std::string refused = "At line 5 of file t.txt: max_age: max_age (";
  const std::vector<Case> cases = {
      {1, 1000, "no error"},
      {4294966296u, 4294967295u, "no error"},
      {0, 1000, refused + "1000) is 1000 or more years older than min_age (0); the partition holds at most 1000 ages"},
      {0, 4294967295u,
       refused + "4294967295) is 1000 or more years older than min_age (0); the partition holds at most 1000 ages"},
      {1, 10000000,
       refused + "10000000) is 1000 or more years older than min_age (1); the partition holds at most 1000 ages"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min_age) + " to " + std::to_string(c.max_age));
    Clear();
    EXPECT_EQ(c.message, ValidateError(testing::MinimalModel().Ages(c.min_age, c.max_age)));
  }
}

// A projection needs a final projection year; left out, the error points at the model block, since the keyword
// has no line of its own.
TEST_F(ModelValidateTest, ProjectionFinalYearIsLocatedWhetherGivenOrNot) {
  const std::string rest = " cannot be less than or equal to start_year (2000) or final_year (2001)";
  testing::ModelAccess::SetRunMode(RunMode::kProjection);
  EXPECT_EQ("At line 1 of file t.txt: projection_final_year(0)" + rest, ValidateError(testing::MinimalModel()));

  Clear();
  testing::ModelAccess::SetRunMode(RunMode::kProjection);
  EXPECT_EQ("At line 7 of file t.txt: projection_final_year(2001)" + rest,
            ValidateError(testing::MinimalModel().ModelLine("projection_final_year 2001")));
}

}  // namespace
}  // namespace korvel
