#include "Model/Model.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace korvel
