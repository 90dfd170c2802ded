// A small model for the tests of the processes: the model and categories blocks loaded through the real loader,
// then time steps, processes and selectivities with their parameters added as the configuration loader would add
// them, validated piece by piece and built as the model builds.
#ifndef KORVEL_TESTS_UNIT_PROCESSES_PROCESSFIXTURE_H_
#define KORVEL_TESTS_UNIT_PROCESSES_PROCESSFIXTURE_H_

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Categories/Categories.h"
#include "Minimisers/Children/ADOLC/KeptTape.h"
#include "Model/Model.h"
#include "Model/StateChecks.h"
#include "ModelFixture.h"
#include "Partition/Partition.h"
#include "Processes/Manager.h"
#include "Selectivities/Manager.h"
#include "Selectivities/Selectivity.h"
#include "TimeSteps/Manager.h"

namespace korvel {
namespace testing {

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

class ProcessFixture : public ModelFixture {
 protected:
  // The model and categories blocks of MinimalModel with these years, ages and time steps, age_plus and the
  // categories male and female, loaded as lines 1 to 10 of "t.txt"; the model is populated and the categories
  // validated. The time steps, processes and selectivities that a test adds are located in "korvel.txt".
  static void LoadModel(unsigned start_year, unsigned final_year, unsigned min_age, unsigned max_age, bool age_plus,
                        const std::vector<std::string>& time_steps) {
    std::string labels;
    for (const std::string& label : time_steps) labels += (labels.empty() ? "" : " ") + label;
    Load(MinimalModel()
             .Years(start_year, final_year)
             .Ages(min_age, max_age)
             .TimeSteps(labels)
             .ModelLine(age_plus ? "age_plus true" : "age_plus false")
             .Categories("male female")
             .Lines());
    Model::Instance()->parameters().Populate();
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
    std::shared_ptr<Process> process = std::dynamic_pointer_cast<Process>(MakeBlock(block_type, type));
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

  // LoadModel populates the model and validates the categories itself, and a test may have no process, so only
  // these pieces validate, in the model's order: the processes before the time steps order themselves.
  static void Build() {
    ValidatePiecesAndBuild(processes::Manager::Instance(), selectivities::Manager::Instance(),
                           timesteps::Manager::Instance());
  }

  // The message of the fatal or coding error that Build ends with, or "no error".
  static std::string BuildError() { return FatalMessage(Build); }

  // Every time step of one model year, in the model's order.
  static void RunYear(unsigned year) {
    ModelAccess::SetState(State::kExecute);
    ModelAccess::SetCurrentYear(year);
    timesteps::Manager::Instance().Execute(year);
  }

  // One year of an initialisation phase in which the first time step runs the given processes.
  static void RunInitialisationYear(const std::vector<std::string>& processes) {
    std::shared_ptr<TimeStep> first = timesteps::Manager::Instance().ordered_time_steps().front();
    first->SetInitialisationProcessLabels("phase_one", processes);
    first->BuildInitialisationProcesses();
    ModelAccess::SetState(State::kInitialise);
    ModelAccess::SetCurrentYear(Model::Instance()->start_year());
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

// One point of a function of one value kept on a tape: whether the model runs there, recording a new tape, and the
// function's value there.
struct TapeStep {
  double point;
  bool records;
  double value;
};

// Evaluates, point by point on one kept tape, the value that run returns after setting the model from its argument,
// with the model's state watched as at a point a search tries: infinity where a check refuses the state.
inline void ExpectKeptTapeSteps(const std::function<adouble(const adouble&)>& run, const std::vector<TapeStep>& steps) {
  adouble independent;
  minimisers::adolc::KeptTape tape(7, 1, 1, minimisers::adolc::KeptTape::Derivatives::kNone, false,
                                   [&](const std::vector<double>& point, std::vector<double>& values) {
                                     const model::StateChecks::Watch watch(true);
                                     independent <<= point[0];
                                     adouble value = 0.0;
                                     // A refused state stops the run, as the model's run stops there.
                                     try {
                                       value = run(independent);
                                     } catch (const model::StateChecks::Refused&) {
                                     }
                                     if (watch.Failed()) value = std::numeric_limits<double>::infinity();
                                     value >>= values[0];
                                   });
  std::vector<double> values(1, 0.0);
  for (const TapeStep& step : steps) {
    SCOPED_TRACE(step.point);
    EXPECT_EQ(step.records, tape.Evaluate({step.point}, values));
    if (std::isinf(step.value))
      EXPECT_EQ(step.value, values[0]);
    else
      EXPECT_NEAR(step.value, values[0], 1e-9 * (1.0 + std::abs(step.value)));
  }
  tape.Release();
}

// Each number equals the expected one to 1e-9 relative.
inline void ExpectNumbers(const std::vector<double>& expected, const std::vector<double>& actual) {
  ASSERT_EQ(expected.size(), actual.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(expected[i], actual[i], 1e-9 * (1.0 + std::abs(expected[i]))) << "at position " << i;
}

}  // namespace testing
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_PROCESSES_PROCESSFIXTURE_H_
