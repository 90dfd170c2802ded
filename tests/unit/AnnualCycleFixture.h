// A small model for the tests that run the model's annual cycle (initialisation phases, time steps, derived
// quantities, recruitment, the population reports): configuration text through the real loader, processes whose
// work the test chooses, the model's own validation and build, and runs through the model's own iteration.
#ifndef KORVEL_TESTS_UNIT_ANNUALCYCLEFIXTURE_H_
#define KORVEL_TESTS_UNIT_ANNUALCYCLEFIXTURE_H_

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Categories/Categories.h"
#include "InitialisationPhases/Manager.h"
#include "Model/Model.h"
#include "ModelFixture.h"
#include "Partition/Partition.h"
#include "Processes/Manager.h"
#include "Processes/Process.h"
#include "TimeSteps/Manager.h"

namespace korvel {
namespace testing {

// A process that writes what it runs under into a log, then does the test's work.
class TestProcess : public Process {
 public:
  TestProcess(std::vector<std::string>* log, std::function<void()> work, bool is_mortality)
      : log_(log), work_(std::move(work)) {
    is_mortality_process_ = is_mortality;
  }

 protected:
  void DoValidate() override {}
  void DoBuild() override {}
  void DoReset() override {}
  // "phase 1 (last 0) step 0: grow" during initialisation, "2000 step 1: catch" in a model year.
  void DoExecute() override {
    const Model& model = *Model::Instance();
    unsigned step = timesteps::Manager::Instance().current_time_step();
    std::string entry;
    if (model.state() == State::kInitialise) {
      const initialisationphases::Manager& phases = initialisationphases::Manager::Instance();
      entry = "phase " + std::to_string(phases.current_phase_index()) + " (last " +
              std::to_string(phases.last_executed_phase_index()) + ")";
      // The model holds its current year at start_year for the whole initialisation.
      if (model.current_year() != model.start_year()) entry += " in year " + std::to_string(model.current_year());
    } else {
      entry = std::to_string(model.current_year());
    }
    log_->push_back(entry + " step " + std::to_string(step) + ": " + label_);
    if (work_) work_();
  }

 private:
  std::vector<std::string>* log_;
  std::function<void()> work_;
};

class AnnualCycleFixture : public ModelFixture {
 protected:
  using Lines = std::vector<std::string>;

  // Adds amount to every number at age of every category.
  static void AddToEveryAge(double amount) {
    for (const std::string& name : Categories::Instance()->category_names())
      for (adouble& number : Partition::Instance().category(name).data_) number += amount;
  }
  static void ScaleEveryAge(double factor) {
    for (const std::string& name : Categories::Instance()->category_names())
      for (adouble& number : Partition::Instance().category(name).data_) number *= factor;
  }

  // A process with that label, as a process block would make it; it logs, then does work.
  std::shared_ptr<TestProcess> AddProcess(const std::string& label, std::function<void()> work = nullptr,
                                          bool is_mortality = false) {
    auto process = std::make_shared<TestProcess>(&log_, std::move(work), is_mortality);
    process->parameters().Add("label", label, "t.txt", 900);
    processes::Manager::Instance().AddObject(process);
    return process;
  }
  // "grow" adds one fish at every age; "catch" is a mortality process that halves every number.
  void AddGrowAndCatch() {
    AddProcess("grow", [] { AddToEveryAge(1.0); });
    AddProcess(
        "catch", [] { ScaleEveryAge(0.5); }, true);
  }

  // Loads the lines as lines 1, 2, ... of "t.txt", then validates and builds as the model does.
  static void Build(const Lines& lines) {
    Load(lines);
    ValidateAndBuild();
  }
  static std::string BuildError(const Lines& lines) {
    return FatalMessage([&] { Build(lines); });
  }

  // Years 2000 to 2002, ages 1 to 3, the categories male and female, with age sizes when given.
  static Lines ModelLines(const std::string& time_steps, const std::string& phases, const std::string& age_sizes = "") {
    MinimalModel model;
    model.Years(2000, 2002).Ages(1, 3).TimeSteps(time_steps).Categories("male female");
    if (!phases.empty()) model.ModelLine("initialisation_phases " + phases);
    if (!age_sizes.empty()) model.CategoriesLine("age_sizes " + age_sizes);
    return model.Lines();
  }

  std::vector<std::string> log_;
};

}  // namespace testing
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_ANNUALCYCLEFIXTURE_H_
