// A model, size weights and age sizes loaded from configuration text, then validated and built as the model does,
// for the age-size tests.
#ifndef KORVEL_TESTS_UNIT_AGESIZES_AGESIZEFIXTURE_H_
#define KORVEL_TESTS_UNIT_AGESIZES_AGESIZEFIXTURE_H_

#include <memory>
#include <string>
#include <vector>

#include "AgeSizes/Manager.h"
#include "Model/Model.h"
#include "ModelFixture.h"
#include "SizeWeights/Manager.h"

namespace korvel {
namespace testing {

class AgeSizeFixture : public ModelFixture {
 protected:
  // Size weights every test may name: "unit" weighs 1.0, "square" is 1000 x 0.001 x size^2.
  static std::vector<std::string> SizeWeightLines() {
    return {"@size_weight unit", "type none", "@size_weight square", "type basic", "a 0.001", "b 2"};
  }

  // The age-size lines come first, so that their line numbers in "t.txt" are their positions in lines; the model
  // (without categories) and the size weights follow. The model's keywords are populated as the model's
  // validation would.
  static void Load(const std::vector<std::string>& lines, MinimalModel model) {
    std::vector<std::string> all = lines;
    std::vector<std::string> model_lines = model.NoCategories().Lines();
    all.insert(all.end(), model_lines.begin(), model_lines.end());
    std::vector<std::string> size_weights = SizeWeightLines();
    all.insert(all.end(), size_weights.begin(), size_weights.end());
    ModelFixture::Load(all);
    Model::Instance()->parameters().Populate();
  }

  // The model has no categories and no time step blocks, so only the age sizes and the size weights validate, in
  // the model's order; the build is the model's. Returns the age size "growth".
  static std::shared_ptr<AgeSize> Built(const std::vector<std::string>& lines, const MinimalModel& model) {
    Load(lines, model);
    ValidatePiecesAndBuild(agesizes::Manager::Instance(), sizeweights::Manager::Instance());
    return agesizes::Manager::Instance().GetAgeSize("growth");
  }

  static std::string BuildError(const std::vector<std::string>& lines, const MinimalModel& model) {
    Clear();
    return FatalMessage([&] { Built(lines, model); });
  }
};

}  // namespace testing
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_AGESIZES_AGESIZEFIXTURE_H_
