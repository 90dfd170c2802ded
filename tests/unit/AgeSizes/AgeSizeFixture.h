// A model, size weights and age sizes loaded from configuration text, then validated and built in the model's
// order, for the age-size tests.
#ifndef KORVEL_TESTS_UNIT_AGESIZES_AGESIZEFIXTURE_H_
#define KORVEL_TESTS_UNIT_AGESIZES_AGESIZEFIXTURE_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AgeSizes/Manager.h"
#include "Model/Model.h"
#include "SizeWeights/ConfigurationLines.h"
#include "SizeWeights/Manager.h"

namespace korvel {
namespace testing {

// Lists bound into the model are appended to, and the model lives for the whole test program, so each test
// empties them before it populates the model anew.
class ModelLists : public Model {
 public:
  static void Empty() {
    Model& model = *Model::Instance();
    (model.*&ModelLists::time_steps_).clear();
    (model.*&ModelLists::initialisation_phases_).clear();
  }
};

class AgeSizeFixture : public ::testing::Test {
 protected:
  void SetUp() override { Clear(); }
  void TearDown() override { Clear(); }

  static void Clear() {
    agesizes::Manager::Instance().RemoveAllObjects();
    sizeweights::Manager::Instance().RemoveAllObjects();
    Model::Instance()->parameters().Clear();
    ModelLists::Empty();
  }

  // Size weights every test may name: "unit" weighs 1.0, "square" is 1000 x 0.001 x size^2.
  static std::vector<std::string> SizeWeightLines() {
    return {"@size_weight unit", "type none", "@size_weight square", "type basic", "a 0.001", "b 2"};
  }

  // The age-size lines come first, so that their line numbers in "t.txt" are their positions in lines; the model
  // and the size weights follow. The model's keywords are populated as the model's validation would.
  static void Load(const std::vector<std::string>& lines, const std::vector<std::string>& model_lines) {
    std::vector<std::string> all = lines;
    all.push_back("@model");
    all.insert(all.end(), model_lines.begin(), model_lines.end());
    std::vector<std::string> size_weights = SizeWeightLines();
    all.insert(all.end(), size_weights.begin(), size_weights.end());
    LoadConfigurationLines(all);
    Model::Instance()->parameters().Populate();
  }

  // Validates and builds the size weights and age sizes as the model does, and returns the age size "growth".
  static std::shared_ptr<AgeSize> Built(const std::vector<std::string>& lines,
                                        const std::vector<std::string>& model_lines) {
    Load(lines, model_lines);
    agesizes::Manager::Instance().Validate();
    sizeweights::Manager::Instance().Validate();
    agesizes::Manager::Instance().Build();
    sizeweights::Manager::Instance().Build();
    return agesizes::Manager::Instance().GetAgeSize("growth");
  }

  static std::string BuildError(const std::vector<std::string>& lines, const std::vector<std::string>& model_lines) {
    Clear();
    return FatalMessage([&] { Built(lines, model_lines); });
  }
};

}  // namespace testing
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_AGESIZES_AGESIZEFIXTURE_H_
