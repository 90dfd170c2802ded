// Constant recruitment: r0 enters at its age, shared by the proportions normalised over the categories of the
// year; the validation messages; r0 and the proportions as estimables.
#include "Processes/Children/RecruitmentConstant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Processes/ProcessFixture.h"

namespace korvel {
namespace {

using Numbers = std::vector<double>;
using Texts = std::vector<std::string>;

// Ages 1 to 4 over 2000 and 2001, one time step that recruits.
class RecruitmentConstantTest : public testing::ProcessFixture {
 protected:
  // Loads years 2000 to 2001, ages 1 to 4 without a plus group and the categories male and female,
  // with one time step running the process labelled recruitment. It then adds that constant
  // recruitment block, whose lines start at 21, and returns it unbuilt so that each test builds
  // it.
  std::shared_ptr<Process> Recruitment(const std::vector<testing::Line>& lines) {
    LoadModel(2000, 2001, 1, 4, false, {"one"});
    AddTimeStep("one", {"recruitment"});
    return AddProcess("recruitment", "constant", "recruitment", lines);
  }
};

// Each case runs one year with r0 1000 recruited at age 2. Without a proportions line, the
// categories named share r0 equally.
TEST_F(RecruitmentConstantTest, SharesR0ByTheNormalisedProportions) {
  struct Case {
    const char* name;
    Texts categories;
    Texts proportions;
    // The recruits expected at age 2 in each category; female holds no fish before the run, so
    // these are its only numbers.
    double male_recruits;
    double female_recruits;
    bool warns;
  };
  const Case cases[] = {
      {"one category, no proportions", {"male"}, {}, 1000, 0, false},
      {"two categories, no proportions", {"male", "female"}, {}, 500, 500, false},
      {"0.3 and 0.7", {"male", "female"}, {"0.3", "0.7"}, 300, 700, false},
      // Summing to 4, they are scaled to 0.25 and 0.75.
      {"1 and 3", {"male", "female"}, {"1", "3"}, 250, 750, true},
  };
  // Each case starts from Clear, so it loads and builds a model of its own.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    // With ages 1 to 4, age 2 is position 1 of each category's numbers. The lines are 21 to 23 in
    // this order, so a proportions line lands at 24.
    std::vector<testing::Line> lines = {{"categories", c.categories}, {"age", {"2"}}, {"r0", {"1000"}}};
    if (!c.proportions.empty()) lines.push_back({"proportions", c.proportions});
    Recruitment(lines);
    ::testing::internal::CaptureStdout();
    // Stdout is captured around Build only, because a warning about the proportions is printed
    // while the block validates.
    Build();
    std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(c.warns, output.find("[WARNING]") != std::string::npos) << output;
    // Male numbers are set after building, so recruits add to the 2 already at age 2. For example
    // 0.3 of 1000 gives 302.
    SetNumbers("male", {1, 2, 3, 4});

    RunYear(2000);
    testing::ExpectNumbers({1, 2 + c.male_recruits, 3, 4}, Values("male"));
    testing::ExpectNumbers({0, c.female_recruits, 0, 0}, Values("female"));
  }
}

TEST_F(RecruitmentConstantTest, WarnsWithTheSumWhenTheProportionsDoNotSumToOne) {
  Recruitment({{"categories", {"male", "female"}}, {"age", {"1"}}, {"r0", {"100"}}, {"proportions", {"1", "3"}}});
  ::testing::internal::CaptureStdout();
  Build();
  std::string output = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, output.find("Source: source/Processes/Children/RecruitmentConstant:DoValidate"))
      << output;
  EXPECT_NE(std::string::npos, output.find("Warning: At line 24 of file korvel.txt: proportions: proportion does not "
                                           "sum to 1.0. Proportion sums to 4. Auto-scaling proportions to sum to 1.0"))
      << output;
}

// With no proportions line, each category's weight is the number of categories, 2 here.
// Normalising gives 2 / (2 + 2) = 0.5 each, matching the 500 and 500 of the cases above. The keys
// follow the categories line.
TEST_F(RecruitmentConstantTest, EqualWeightsAreTheCategoryCount) {
  std::shared_ptr<Process> process = Recruitment({{"categories", {"male", "female"}}, {"age", {"1"}}, {"r0", {"1"}}});
  Build();
  utilities::OrderedMap* proportions = process->GetEstimableSMap("proportions");
  ASSERT_NE(nullptr, proportions);
  EXPECT_EQ((Texts{"male", "female"}), proportions->keys());
  EXPECT_EQ(2.0, (*proportions)["male"].value());
  EXPECT_EQ(2.0, (*proportions)["female"].value());
}

// Estimables written after Build are read at the next run rather than fixed at building. r0
// becomes 2000 and the male weight becomes 3, leaving female at 0.5.
TEST_F(RecruitmentConstantTest, EstimatesOfR0AndProportionsChangeTheNextRun) {
  std::shared_ptr<Process> process = Recruitment(
      {{"categories", {"male", "female"}}, {"age", {"1"}}, {"r0", {"1000"}}, {"proportions", {"0.5", "0.5"}}});
  Build();
  *process->GetEstimable("r0") = 2000.0;
  (*process->GetEstimableSMap("proportions"))["male"] = 3.0;

  RunYear(2000);
  // Weights 3 and 0.5 share 2000 as 3/3.5 and 0.5/3.5.
  testing::ExpectNumbers({2000 * 3 / 3.5, 0, 0, 0}, Values("male"));
  // Male gets 2000 x 3 / 3.5 = 1714.29 and female 285.71, both at age 1, position 0.
  testing::ExpectNumbers({2000 * 0.5 / 3.5, 0, 0, 0}, Values("female"));
}

// The initialisation year recruits 10 at age 1. A run for 2002, after the final year 2001, leaves
// that unchanged.
TEST_F(RecruitmentConstantTest, RecruitsInInitialisationButNotOutsideTheModelYears) {
  Recruitment({{"categories", {"male"}}, {"age", {"1"}}, {"r0", {"10"}}});
  Build();
  RunInitialisationYear({"recruitment"});
  testing::ExpectNumbers({10, 0, 0, 0}, Values("male"));

  RunYear(2002);
  testing::ExpectNumbers({10, 0, 0, 0}, Values("male"));
}

TEST_F(RecruitmentConstantTest, RefusesWhatItCannotShare) {
  struct Case {
    const char* name;
    std::vector<testing::Line> lines;
    std::string expected;
  };
  const Case cases[] = {
      {"unknown category",
       {{"categories", {"male", "juvenile"}}, {"age", {"1"}}, {"r0", {"1"}}},
       "At line 21 of file korvel.txt: categories names no category labelled juvenile: the category labels are male, "
       "female"},
      {"age below min_age",
       {{"categories", {"male"}}, {"age", {"0"}}, {"r0", {"1"}}},
       "At line 22 of file korvel.txt: age (0) cannot be less than the model's min_age (1)"},
      {"age above max_age",
       {{"categories", {"male"}}, {"age", {"5"}}, {"r0", {"1"}}},
       "At line 22 of file korvel.txt: age (5) cannot be greater than the model's max_age (4)"},
      {"proportions count",
       {{"categories", {"male", "female"}}, {"age", {"1"}}, {"r0", {"1"}}, {"proportions", {"1"}}},
       "At line 24 of file korvel.txt: proportions: Number of proportions provided is not the same as the number of "
       "categories provided. Expected: 2 but got 1"},
      // Named twice, a category would take the second proportion for both and its recruits twice over.
      {"category named twice",
       {{"categories", {"male", "female", "male"}},
        {"age", {"1"}},
        {"r0", {"1"}},
        {"proportions", {"0.2", "0.3", "0.5"}}},
       "At line 21 of file korvel.txt: categories: the category male is named twice, and the block would age, move or "
       "count its fish twice over. Please name each once"},
      {"proportions summing to zero",
       {{"categories", {"male", "female"}}, {"age", {"1"}}, {"r0", {"1"}}, {"proportions", {"0", "0"}}},
       "At line 24 of file korvel.txt: proportions: proportions sum to 0.0, so they cannot be scaled to sum to 1.0"},
  };
  // Each case starts from Clear, so a failed build leaves nothing behind for the next one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    Recruitment(c.lines);
    EXPECT_EQ(c.expected, BuildError());
  }
}

}  // namespace
}  // namespace korvel
