// The scored penalties: the average and smoothing terms worked out by hand on lists and year-keyed maps of a
// process, the values read afresh at every score, and the errors of resolving their target.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ModelFixture.h"
#include "Penalties/Manager.h"
#include "Processes/Manager.h"
#include "Processes/Process.h"
#include "Utilities/OrderedMap.h"

namespace korvel {
namespace {

// A process labelled holder that registers one estimable of every kind and does nothing else.
class ValuesHolder : public Process {
 public:
  ValuesHolder() {
    label_ = "holder";
    RegisterAsEstimable("values", &values_);
    RegisterAsEstimable("by_year", &by_year_);
    RegisterAsEstimable("single", &single_);
    RegisterAsEstimable("by_text", &by_text_);
    RegisterAsEstimable("empty", &empty_);
  }

  std::vector<adouble> values_;
  std::map<unsigned, adouble> by_year_;
  adouble single_ = 1.0;
  utilities::OrderedMap by_text_;
  std::vector<adouble> empty_;

 protected:
  void DoValidate() override {}
  void DoBuild() override {}
  void DoReset() override {}
  void DoExecute() override {}
};

using Lines = std::vector<std::string>;

class VectorPenaltiesTest : public testing::ModelFixture {
 protected:
  void SetUp() override { StartAfresh(); }

  // No penalties, and a new holder without values; each case of a table starts here.
  void StartAfresh() {
    Clear();
    holder_ = std::make_shared<ValuesHolder>();
    processes::Manager::Instance().AddObject(holder_);
  }

  void SetValues(const std::vector<double>& values) { holder_->values_.assign(values.begin(), values.end()); }

  // The penalty block's lines after "@penalty p" (line 1), validated and built; the penalty's score.
  static double Score(const Lines& lines) {
    Lines block = {"@penalty p"};
    block.insert(block.end(), lines.begin(), lines.end());
    Load(block);
    penalties::Manager& manager = penalties::Manager::Instance();
    manager.Validate();
    manager.Build();
    return manager.objects().back()->GetScore().value();
  }
  static std::string Error(const Lines& lines) {
    return FatalMessage([&] { Score(lines); });
  }

  std::shared_ptr<ValuesHolder> holder_;
};

struct Case {
  const char* name;
  std::vector<double> values;
  Lines lines;
  double expected;
};

TEST_F(VectorPenaltiesTest, TheAverageOfAListAgainstK) {
  const double ln2 = std::log(2.0);
  const double ln6 = std::log(6.0);
  const std::vector<Case> cases = {
      // Mean of 1, 2, 3 is 2: (2 - 0)^2 = 4, and against k 2 nothing.
      {"mean", {1, 2, 3}, {"k 0"}, 4.0},
      {"mean is k", {1, 2, 3}, {"k 2", "method k"}, 0.0},
      {"multiplier", {1, 2, 3}, {"k 0", "multiplier 3"}, 12.0},
      // Log of the mean: ln 2, squared.
      {"log of mean", {1, 2, 3}, {"k 0", "method m"}, ln2 * ln2},
      // Mean of the logs: (ln 1 + ln 2 + ln 3) / 3 = ln 6 / 3, squared.
      {"mean of logs", {1, 2, 3}, {"k 0", "method l"}, (ln6 / 3) * (ln6 / 3)},
      // A single value: (5 - 1)^2 = 16.
      {"one value", {5}, {"k 1"}, 16.0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    StartAfresh();
    SetValues(test.values);
    Lines lines = {"type vector_average", "parameter process[holder].values"};
    lines.insert(lines.end(), test.lines.begin(), test.lines.end());
    EXPECT_NEAR(test.expected, Score(lines), 1e-12);
  }
}

TEST_F(VectorPenaltiesTest, SmoothingComparesTheElementsAStepApart) {
  const std::vector<Case> cases = {
      // Elements 0 and 3: (8 - 1)^2 = 49; the default step is 3.
      {"default step", {1, 2, 4, 8, 16, 32}, {}, 49.0},
      // Elements 0, 3 and 6: 49 + (64 - 8)^2 = 49 + 3136.
      {"two pairs", {1, 2, 4, 8, 16, 32, 64}, {"step_size 3"}, 3185.0},
      // (2 - 1)^2 + (4 - 2)^2 = 5.
      {"step one", {1, 2, 4}, {"step_size 1"}, 5.0},
      {"multiplier", {1, 2, 4}, {"step_size 1", "multiplier 2"}, 10.0},
      // Three values and a step of 3: no second element to compare.
      {"count not above step", {1, 2, 4}, {"step_size 3"}, 0.0},
      {"one value", {7}, {"step_size 1"}, 0.0},
      // The logarithms 0, 1 and 3: 1 + 4.
      {"log scale", {1, std::exp(1.0), std::exp(3.0)}, {"step_size 1", "log_scale true"}, 5.0},
      // Step 2 skips the middle element: (9 - 1)^2 = 64.
      {"between elements unused", {1, 100, 9}, {"step_size 2"}, 64.0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    StartAfresh();
    SetValues(test.values);
    Lines lines = {"type vector_smoothing", "parameter process[holder].values"};
    lines.insert(lines.end(), test.lines.begin(), test.lines.end());
    EXPECT_NEAR(test.expected, Score(lines), 1e-9);
  }
}

TEST_F(VectorPenaltiesTest, AYearKeyedTargetIsReadInYearOrderAndEveryScoreReadsTheCurrentValues) {
  // Added out of order: in year order 1, 2, 4 gives (2 - 1)^2 + (4 - 2)^2 = 5, in the order added 4, 1, 2 would
  // give 9 + 1 = 10. An index in the name is ignored: the whole map is used.
  holder_->by_year_[2003] = 4.0;
  holder_->by_year_[2001] = 1.0;
  holder_->by_year_[2002] = 2.0;
  EXPECT_NEAR(5.0, Score({"type vector_smoothing", "parameter process[holder].by_year(2002)", "step_size 1"}), 1e-12);

  // The penalty points at the values: after a change (2 - 1)^2 + (10 - 2)^2 = 65 without another build.
  holder_->by_year_[2003] = 10.0;
  EXPECT_NEAR(65.0, penalties::Manager::Instance().objects().back()->GetScore().value(), 1e-12);
}

TEST_F(VectorPenaltiesTest, TargetsThatCannotBeScoredStopTheBuild) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"process.values",
       "At line 3 of file t.txt: parameter process.values is not in the correct format. Correct format is "
       "object_type[label].estimable(array index)"},
      {"observation[holder].values",
       "At line 3 of file t.txt: parameter observation[holder].values names the object type observation, whose values "
       "cannot be named: the object types whose values can are catchability, process, selectivity"},
      {"process[nobody].values",
       "At line 3 of file t.txt: parameter process[nobody].values names no process labelled nobody: the process "
       "labels are holder"},
      {"process[holder].single",
       "At line 3 of file t.txt: parameter: parameter process[holder].single is a single value. A vector penalty "
       "needs a list of values or values by year"},
      {"process[holder].by_text",
       "At line 3 of file t.txt: parameter: parameter process[holder].by_text holds values keyed by text. A vector "
       "penalty needs a list of values or values by year"},
      {"process[holder].empty",
       "At line 3 of file t.txt: parameter: parameter process[holder].empty has no values to penalise"},
  };
  for (const char* type : {"vector_average", "vector_smoothing"}) {
    for (const auto& test : cases) {
      SCOPED_TRACE(std::string(type) + " " + test.first);
      StartAfresh();
      Lines lines = {std::string("type ") + type, "parameter " + test.first};
      if (std::string(type) == "vector_average") lines.push_back("k 0");
      EXPECT_EQ(test.second, Error(lines));
    }
  }

  // An estimable the process never registered is named as such.
  StartAfresh();
  EXPECT_NE(std::string::npos,
            Error({"type vector_smoothing", "parameter process[holder].nothing"})
                .find("At line 3 of file t.txt: parameter: the estimable nothing is not one of process[holder]"));
}

TEST_F(VectorPenaltiesTest, AZeroStepAndAnUnknownMethodAreRefusedWhereTheyAreWritten) {
  SetValues({1, 2, 3});
  EXPECT_EQ("At line 4 of file t.txt: step_size: step_size (0) must be at least 1",
            Error({"type vector_smoothing", "parameter process[holder].values", "step_size 0"}));

  // The method is matched exactly, as the other keyword values are.
  StartAfresh();
  SetValues({1, 2, 3});
  EXPECT_EQ("At line 5 of file t.txt: method: method K is not one of k, l or m",
            Error({"type vector_average", "parameter process[holder].values", "k 0", "method K"}));
}

}  // namespace
}  // namespace korvel
