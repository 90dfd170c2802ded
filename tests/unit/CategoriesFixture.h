// Loads the model's years and ages and a categories block as the configuration loader would,
// for the tests of the categories, the partition and its accessors.
#ifndef KORVEL_TESTS_UNIT_CATEGORIESFIXTURE_H_
#define KORVEL_TESTS_UNIT_CATEGORIESFIXTURE_H_

#include <string>
#include <utility>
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

  // The model block's years and ages. Only these four keywords are bound: the categories read nothing else, and
  // populating the whole model would ask for its other required keywords.
  static void LoadModel(unsigned start_year, unsigned final_year, unsigned min_age, unsigned max_age) {
    ParameterList& parameters = Model::Instance()->parameters();
    const std::pair<const char*, unsigned> values[] = {
        {"start_year", start_year}, {"final_year", final_year}, {"min_age", min_age}, {"max_age", max_age}};
    for (const auto& value : values) {
      parameters.Add(value.first, std::to_string(value.second), "korvel.txt", 2);
      parameters.Get(value.first)->Bind();
    }
  }

  // A categories block at lines 10 to 12; an empty age_sizes list leaves the keyword out.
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
