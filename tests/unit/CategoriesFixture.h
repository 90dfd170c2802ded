// A model block and a categories block as the configuration loader would load them, for the tests of the
// categories, the partition and its accessors.
#ifndef KORVEL_TESTS_UNIT_CATEGORIESFIXTURE_H_
#define KORVEL_TESTS_UNIT_CATEGORIESFIXTURE_H_

#include <string>
#include <vector>

#include "Categories/Categories.h"
#include "Model/Model.h"
#include "ModelFixture.h"

namespace korvel {
namespace testing {

class CategoriesFixture : public ModelFixture {
 protected:
  void SetUp() override {
    ModelFixture::SetUp();
    Categories::Instance()->set_block_type("categories");
    LoadModel(1990, 1992, 1, 20);
  }

  // The model block of MinimalModel with these years and ages and no categories, loaded as lines 1 to 6 of
  // "t.txt" and populated. Each load starts the model block afresh, so a test may load another over the fixture's.
  static void LoadModel(unsigned start_year, unsigned final_year, unsigned min_age, unsigned max_age) {
    Model::Instance()->parameters().Clear();
    ModelAccess::EmptyLists();
    Load(MinimalModel().Years(start_year, final_year).Ages(min_age, max_age).NoCategories().Lines());
    Model::Instance()->parameters().Populate();
  }

  // The block under test, at lines 10 to 12 of "korvel.txt"; an empty age_sizes list leaves the keyword out. Its
  // keywords are added one by one, so that a test may add more of its own before it validates.
  static void LoadCategories(const std::string& format, const std::vector<std::string>& names,
                             const std::vector<std::string>& age_sizes = {}) {
    ParameterList& parameters = Categories::Instance()->parameters();
    parameters.Add("format", format, "korvel.txt", 10);
    parameters.Add("names", names, "korvel.txt", 11);
    if (!age_sizes.empty()) parameters.Add("age_sizes", age_sizes, "korvel.txt", 12);
    Categories::Instance()->Validate();
  }
};

}  // namespace testing
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_CATEGORIESFIXTURE_H_
