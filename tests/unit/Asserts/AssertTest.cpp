// The asserts in a small model run through the model's own validation, build and iteration: an estimable checked
// after its time step in chosen years, the objective function's total checked at Finalise, their exact failure
// messages and the errors of their configuration.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Asserts/Factory.h"
#include "Asserts/Manager.h"
#include "Model/Model.h"
#include "ModelFixture.h"
#include "Processes/Manager.h"
#include "Processes/Process.h"

namespace korvel {
namespace {

// The process "counter": in every year it runs, its value becomes the year plus a quarter. It also holds the list
// 1, 2, 3 for a penalty to score.
class CountingProcess : public Process {
 public:
  CountingProcess() {
    RegisterAsEstimable("value", &value_);
    RegisterAsEstimable("values", &values_);
  }

 protected:
  void DoValidate() override {}
  void DoBuild() override {}
  void DoReset() override {}
  void DoExecute() override { value_ = Model::Instance()->current_year() + 0.25; }

 private:
  adouble value_ = 0.0;
  std::vector<adouble> values_ = {1.0, 2.0, 3.0};
};

class AssertTest : public testing::ModelFixture {
 protected:
  using Lines = std::vector<std::string>;

  void SetUp() override {
    ModelFixture::SetUp();
    auto counter = std::make_shared<CountingProcess>();
    counter->parameters().Add("label", "counter", "t.txt", 900);
    processes::Manager::Instance().AddObject(counter);
  }

  // Years 2000 to 2002 with projection_final_year on line 7, the time step step1 running counter; the assert
  // block's header on line 13 and its lines from line 14.
  static void LoadModel(const std::string& header, const Lines& lines, unsigned projection_final_year = 2002) {
    Lines all = testing::MinimalModel()
                    .Years(2000, 2002)
                    .TimeSteps("step1")
                    .ModelLine("projection_final_year " + std::to_string(projection_final_year))
                    .Then({"@time_step step1", "processes counter", header});
    all.insert(all.end(), lines.begin(), lines.end());
    Load(all);
  }
  // Validates, builds and iterates once; the message of the error that ends it, or "no error".
  static std::string RunError(const std::string& header, const Lines& lines, unsigned projection_final_year = 2002) {
    LoadModel(header, lines, projection_final_year);
    return FatalMessage([] {
      ValidateAndBuild();
      Model::Instance()->Iterate();
    });
  }
};

TEST_F(AssertTest, AnEstimableIsCheckedExactlyAfterItsTimeStepInItsYears) {
  struct Case {
    const char* name;
    std::string header;
    Lines lines;
    std::string error;
  };
  const std::vector<Case> cases = {
      // After the process has run in each year: the year's own value, not the year before's.
      {"holds",
       "@assert a",
       {"type estimable", "parameter process[counter].value", "years 2000 2002", "time_step step1",
        "values 2000.25 2002.25"},
       "no error"},
      {"differs",
       "@assert a",
       {"type estimable", "parameter process[counter].value", "years 2000 2002", "time_step step1",
        "values 2000.25 2002.5"},
       "At line 13 in file t.txt: a: Assert Failure: Estimable: process[counter].value had actual value 2002.25 "
       "when we expected 2002.5"},
      // A difference in the eleventh digit fails, and both values are written whole, so that they read apart.
      {"last digit",
       "@assert a",
       {"type estimable", "parameter process[counter].value", "years 2001", "time_step step1",
        "values 2001.2500000001"},
       "At line 13 in file t.txt: a: Assert Failure: Estimable: process[counter].value had actual value 2001.25 "
       "when we expected 2001.2500000001"},
      // Without a parameter line the label is the estimable's name.
      {"label as name",
       "@assert process[counter].value",
       {"type estimable", "years 2001", "time_step step1", "values 2001"},
       "At line 13 in file t.txt: process[counter].value: Assert Failure: Estimable: process[counter].value had actual "
       "value 2001.25 when we expected 2001"},
      // A year listed twice keeps its last value.
      {"year twice",
       "@assert a",
       {"type estimable", "parameter process[counter].value", "years 2001 2001", "time_step step1", "values 7 2001.25"},
       "no error"},
      // One element of a list, numbered from 1, is checked.
      {"list element",
       "@assert a",
       {"type estimable", "parameter process[counter].values(3)", "years 2000", "time_step step1", "values 2"},
       "At line 13 in file t.txt: a: Assert Failure: Estimable: process[counter].values(3) had actual value 3 when "
       "we expected 2"},
      // A projection year is valid, but a basic run never reaches it.
      {"projection year",
       "@assert a",
       {"type estimable", "parameter process[counter].value", "years 2004", "time_step step1", "values 0"},
       "no error"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SetUp();
    EXPECT_EQ(test.error, RunError(test.header, test.lines, 2004));
  }
}

TEST_F(AssertTest, TheEstimableAssertsConfigurationErrors) {
  struct Case {
    const char* name;
    std::string header;
    Lines lines;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"counts",
       "@assert a",
       {"type estimable", "parameter process[counter].value", "years 2000 2001", "time_step step1", "values 1"},
       "At line 16 of file t.txt: years count (2) must match the number of values provided (1)"},
      {"before start",
       "@assert a",
       {"type estimable", "parameter process[counter].value", "years 2000 1999", "time_step step1", "values 1 1"},
       "At line 16 of file t.txt: years(1999) is not a valid year in the model."},
      {"after final",
       "@assert a",
       {"type estimable", "parameter process[counter].value", "years 2003", "time_step step1", "values 1"},
       "At line 16 of file t.txt: years(2003) is not a valid year in the model."},
      {"no time step",
       "@assert a",
       {"type estimable", "parameter process[counter].value", "years 2000", "time_step step2", "values 1"},
       "At line 17 of file t.txt: time_step names no time step labelled step2: the time step labels are step1"},
      {"no estimable",
       "@assert a",
       {"type estimable", "parameter process[nobody].value", "years 2000", "time_step step1", "values 1"},
       "At line 15 of file t.txt: parameter process[nobody].value names no process labelled nobody: the process labels "
       "are counter"},
      // The label's line locates a name taken from the label.
      {"label names nothing",
       "@assert nothing_here",
       {"type estimable", "years 2000", "time_step step1", "values 1"},
       "At line 13 of file t.txt: parameter nothing_here is not in the correct format. Correct format is "
       "object_type[label].estimable(array index)"},
      // A list is not one value.
      {"list without index",
       "@assert a",
       {"type estimable", "parameter process[counter].values", "years 2000", "time_step step1", "values 1"},
       "At line 15 of file t.txt: parameter: parameter process[counter].values is a list of values, and only one can "
       "be named here: add the position of one, from 1 to 3, as in process[counter].values(1)"},
      {"values not numbers",
       "@assert a",
       {"type estimable", "parameter process[counter].value", "years 2000", "time_step step1", "values one"},
       "At line 18 of file t.txt: values: the value one is not a number"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SetUp();
    EXPECT_EQ(test.error, RunError(test.header, test.lines));
  }
}

TEST_F(AssertTest, TheObjectiveFunctionIsCheckedAtFinalise) {
  struct Case {
    const char* value;
    std::string error;
  };
  // The only component is the average penalty on 1, 2, 3 against 0: (2 - 0)^2 = 4.
  const std::vector<Case> cases = {
      {"4", "no error"},
      {"3",
       "At line 13 in file t.txt: total: Assert Failure: Objective Function had actual value 4 when we expected "
       "3"},
      {"4.000000001",
       "At line 13 in file t.txt: total: Assert Failure: Objective Function had actual value 4 when "
       "we expected 4.000000001"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.value);
    SetUp();
    LoadModel("@assert total", {"type objective_function", std::string("value ") + test.value, "@penalty average",
                                "type vector_average", "parameter process[counter].values", "k 0"});
    EXPECT_EQ(test.error, FatalMessage([] { Model::Instance()->Start(RunMode::kBasic); }));
    EXPECT_EQ(State::kFinalise, Model::Instance()->state());
  }
}

TEST_F(AssertTest, OnlyTheTwoTypesOfAnAssertBlockMakeAnAssert) {
  EXPECT_TRUE(MakeBlock("assert", "estimable"));
  EXPECT_TRUE(MakeBlock("assert", "objective_function"));
  EXPECT_FALSE(MakeBlock("assert", "partition"));
  EXPECT_FALSE(MakeBlock("asserts", "estimable"));
  EXPECT_EQ(2u, asserts::Manager::Instance().objects().size());
}

}  // namespace
}  // namespace korvel
