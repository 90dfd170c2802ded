// A small model built through the real objects: the model's years and ages, the categories male and female, time
// steps, processes and selectivities with their parameters added as the configuration loader would add them, then
// validated and built in the model's order, for the tests of the processes.
#ifndef KORVEL_TESTS_UNIT_PROCESSES_PROCESSFIXTURE_H_
#define KORVEL_TESTS_UNIT_PROCESSES_PROCESSFIXTURE_H_

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AgeSizes/Manager.h"
#include "Categories/Categories.h"
#include "Model/Model.h"
#include "Partition/Partition.h"
#include "Processes/Factory.h"
#include "Processes/Manager.h"
#include "Selectivities/Manager.h"
#include "Selectivities/Selectivity.h"
#include "TimeSteps/Manager.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace testing {

// The model members that the model's own run would set: its state, its current year and its appended lists.
class ProcessModelAccess : public Model {
 public:
  static void EmptyLists() {
    Model& model = *Model::Instance();
    (model.*&ProcessModelAccess::time_steps_).clear();
    (model.*&ProcessModelAccess::initialisation_phases_).clear();
  }
  static void SetState(State::Type state) { (*Model::Instance()).*& ProcessModelAccess::state_ = state; }
  static void SetCurrentYear(unsigned year) { (*Model::Instance()).*& ProcessModelAccess::current_year_ = year; }
};

// A curve with a value chosen per age; ages without one read 1.
class AgeValuesSelectivity : public Selectivity {
 public:
  explicit AgeValuesSelectivity(const std::map<unsigned, double>& values)
      : Selectivity(Model::Instance()), chosen_(values) {}

 protected:
  void DoValidate() override {}
  void DoReset() override {
    for (unsigned age = model_->min_age(); age <= model_->max_age(); ++age) {
      auto chosen = chosen_.find(age);
      value_at(age) = chosen == chosen_.end() ? 1.0 : chosen->second;
    }
  }

 private:
  std::map<unsigned, double> chosen_;
};

// One configuration line of a block: keyword and values.
struct Line {
  std::string keyword;
  std::vector<std::string> values;
};

class ProcessFixture : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override {
    Clear();
    ProcessModelAccess::SetState(State::kStartUp);
  }

  static void Clear() {
    processes::Manager::Instance().RemoveAllObjects();
    selectivities::Manager::Instance().RemoveAllObjects();
    timesteps::Manager::Instance().RemoveAllObjects();
    agesizes::Manager::Instance().RemoveAllObjects();
    Categories::Instance()->Clear();
    Model::Instance()->parameters().Clear();
    ProcessModelAccess::EmptyLists();
  }

  // The model block (lines 1 to 6) and a categories block of the sexes male and female (lines 10 and 11).
  static void LoadModel(unsigned start_year, unsigned final_year, unsigned min_age, unsigned max_age, bool age_plus,
                        const std::vector<std::string>& time_steps) {
    ParameterList& model = Model::Instance()->parameters();
    model.Add("start_year", std::to_string(start_year), "korvel.txt", 2);
    model.Add("final_year", std::to_string(final_year), "korvel.txt", 3);
    model.Add("min_age", std::to_string(min_age), "korvel.txt", 4);
    model.Add("max_age", std::to_string(max_age), "korvel.txt", 5);
    model.Add("age_plus", age_plus ? "true" : "false", "korvel.txt", 6);
    model.Add("time_steps", time_steps, "korvel.txt", 7);
    model.Populate();

    ParameterList& categories = Categories::Instance()->parameters();
    Categories::Instance()->set_block_type("categories");
    categories.Add("format", "sex", "korvel.txt", 10);
    categories.Add("names", std::vector<std::string>{"male", "female"}, "korvel.txt", 11);
    Categories::Instance()->Validate();
  }

  static std::shared_ptr<TimeStep> AddTimeStep(const std::string& label, const std::vector<std::string>& processes) {
    auto time_step = std::make_shared<TimeStep>();
    time_step->parameters().Add("label", label, "korvel.txt", 15);
    time_step->parameters().Add("processes", processes, "korvel.txt", 16);
    timesteps::Manager::Instance().AddObject(time_step);
    return time_step;
  }

  // A process block headed at line 20; its lines follow as lines 21, 22, ... in the order given. An empty type
  // leaves the type line out.
  static std::shared_ptr<Process> AddProcess(const std::string& block_type, const std::string& type,
                                             const std::string& label, const std::vector<Line>& lines) {
    std::shared_ptr<Process> process = processes::Factory::Create(block_type, type);
    if (!process) {
      ADD_FAILURE() << "no process for " << block_type << " / " << type;
      return process;
    }
    process->set_block_type(block_type);
    process->parameters().Add("label", label, "korvel.txt", 20);
    if (!type.empty()) process->parameters().Add("type", type, "korvel.txt", 20);
    unsigned line_number = 21;
    for (const Line& line : lines) {
      if (!process->parameters().Add(line.keyword, line.values, "korvel.txt", line_number++))
        ADD_FAILURE() << "keyword " << line.keyword << " is not bound by " << block_type;
    }
    return process;
  }

  static void AddSelectivity(const std::string& label, const std::map<unsigned, double>& values) {
    auto selectivity = std::make_shared<AgeValuesSelectivity>(values);
    selectivity->parameters().Add("label", label, "korvel.txt", 40);
    selectivity->parameters().Add("type", "age_values", "korvel.txt", 41);
    selectivities::Manager::Instance().AddObject(selectivity);
  }

  // Validation and build in the model's order: the processes validate before the time steps order themselves,
  // and build after the time steps and before the selectivities.
  static void Build() {
    processes::Manager::Instance().Validate();
    selectivities::Manager::Instance().Validate();
    timesteps::Manager::Instance().Validate();
    Categories::Instance()->Build();
    Partition::Instance().Build();
    timesteps::Manager::Instance().Build();
    processes::Manager::Instance().Build();
    selectivities::Manager::Instance().Build();
  }

  // The message of the fatal or coding error that Build ends with, or "no error".
  static std::string BuildError() {
    try {
      Build();
    } catch (const utilities::FatalError& error) {
      return error.what();
    }
    return "no error";
  }

  // Every time step of one model year, in the model's order.
  static void RunYear(unsigned year) {
    ProcessModelAccess::SetState(State::kExecute);
    ProcessModelAccess::SetCurrentYear(year);
    timesteps::Manager::Instance().Execute(year);
  }

  // One year of an initialisation phase in which the first time step runs the given processes.
  static void RunInitialisationYear(const std::vector<std::string>& processes) {
    std::shared_ptr<TimeStep> first = timesteps::Manager::Instance().ordered_time_steps().front();
    first->SetInitialisationProcessLabels("phase_one", processes);
    first->BuildInitialisationProcesses();
    ProcessModelAccess::SetState(State::kInitialise);
    ProcessModelAccess::SetCurrentYear(Model::Instance()->start_year());
    timesteps::Manager::Instance().ExecuteInitialisation("phase_one", 1);
  }

  static std::vector<adouble>& PartitionNumbers(const std::string& category) {
    return Partition::Instance().category(category).data_;
  }
  static void SetNumbers(const std::string& category, const std::vector<double>& numbers) {
    std::vector<adouble>& data = PartitionNumbers(category);
    ASSERT_EQ(numbers.size(), data.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) data[i] = numbers[i];
  }
  static std::vector<double> Values(const std::string& category) {
    std::vector<double> values;
    for (const adouble& number : PartitionNumbers(category)) values.push_back(number.value());
    return values;
  }
};

// Each number equals the expected one to 1e-9 relative.
inline void ExpectNumbers(const std::vector<double>& expected, const std::vector<double>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(expected[i], actual[i], 1e-9 * (1.0 + std::abs(expected[i]))) << "at position " << i;
}

}  // namespace testing
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_PROCESSES_PROCESSFIXTURE_H_
