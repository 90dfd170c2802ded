// The base of the estimate tests: a small model whose objects offer every kind of estimable, loaded after the
// estimate blocks of a test so that those blocks are lines 1, 2, ... of "t.txt", and the estimates manager emptied
// around each test.
#ifndef KORVEL_TESTS_UNIT_ESTIMATES_ESTIMATESFIXTURE_H_
#define KORVEL_TESTS_UNIT_ESTIMATES_ESTIMATESFIXTURE_H_

#include <memory>
#include <string>
#include <vector>

#include "Estimates/Estimate.h"
#include "Estimates/Manager.h"
#include "ModelFixture.h"
#include "ObjectsFinder/ObjectsFinder.h"

namespace korvel {
namespace testing {

class EstimatesFixture : public ModelFixture {
 protected:
  void SetUp() override {
    ModelFixture::SetUp();
    estimates::Manager::Instance().RemoveAllObjects();
  }
  void TearDown() override {
    estimates::Manager::Instance().RemoveAllObjects();
    ModelFixture::TearDown();
  }

  // Targets: process[recruitment].r0 = 1000 (single); process[recruitment].proportions, male 0.4 and female 0.6
  // (keyed by text); process[fishing].catches, 2000 -> 10 and 2002 -> 20 (keyed by year);
  // selectivity[shape].v = 0.1 0.2 0.3 0.4 0.5 (list); selectivity[logistic].a50 = 3 (single).
  static std::vector<std::string> ModelLines() {
    return MinimalModel()
        .Years(2000, 2002)
        .Ages(1, 5)
        .Categories("male female")
        .Then({"@time_step one",
               "processes recruitment fishing",
               "@recruitment recruitment",
               "type constant",
               "categories male female",
               "proportions 0.4 0.6",
               "age 1",
               "r0 1000",
               "@mortality fishing",
               "type event",
               "categories male female",
               "years 2000 2002",
               "catches 10 20",
               "selectivities shape shape",
               "@selectivity shape",
               "type all_values",
               "v 0.1 0.2 0.3 0.4 0.5",
               "@selectivity logistic",
               "type logistic",
               "a50 3",
               "ato95 1"});
  }

  // The estimate lines, then the model; loaded only.
  static void LoadWithModel(const std::vector<std::string>& estimate_lines) {
    std::vector<std::string> lines = estimate_lines;
    std::vector<std::string> model = ModelLines();
    lines.insert(lines.end(), model.begin(), model.end());
    Load(lines);
  }
  // Loaded, then validated (the estimates last) and built as a run does it.
  static void Run(const std::vector<std::string>& estimate_lines) {
    LoadWithModel(estimate_lines);
    ValidateAndBuild();
  }

  static const std::vector<std::shared_ptr<Estimate>>& Estimates() { return estimates::Manager::Instance().objects(); }
  // The value an estimable name points at in the model.
  static adouble* Value(const std::string& name) { return ObjectsFinder::FindEstimable(name); }
};

}  // namespace testing
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_ESTIMATES_ESTIMATESFIXTURE_H_
