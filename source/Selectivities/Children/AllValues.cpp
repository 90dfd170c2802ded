/*
 * Holds the curve as one value for each model age and checks its length and range before use. On
 * each reset, every age is filled with its element of v, counted from min_age.
 */
#include "Selectivities/Children/AllValues.h"

#include "Model/Model.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace selectivities {

// The default form takes the model through Model::Instance.
AllValues::AllValues() : AllValues(Model::Instance()) {}

AllValues::AllValues(std::shared_ptr<Model> model) : Selectivity(model) {
  parameters_.Bind<adouble>("v", &v_, "The curve's value at every age from min_age to max_age, one each",
                            parameterlist::Presence::kRequired);
  // A process or an observation multiplies fish by the curve: below 0 it would leave fewer fish than none.
  RegisterAsEstimable("v", &v_, Estimable::kNotYears, base::Range::AtLeast(0.0, "cannot be less than 0.0"));
}

void AllValues::DoValidate() {
  // One value per age is required, so for min_age 1 and max_age 10 v needs ten elements.
  if (v_.size() != model_->age_spread())
    LOG_FATAL_P("v") << ": Number of 'v' values supplied is not the same as the model age spread.\n"
                     << "Expected: " << model_->age_spread() << " but got " << v_.size();
  std::size_t position = 0;
  // FirstRefusal gives the zero-based position of the first value outside the range, and the
  // message shows it counted from 1.
  if (const std::string* refusal = FirstRefusal("v", v_, &position))
    LOG_FATAL_P("v") << ": v element " << position + 1 << " (" << v_[position].value() << ") " << *refusal;
}

void AllValues::DoReset() {
  unsigned min_age = model_->min_age();
  // The element is found by offset from min_age: with min_age 3, age 5 reads v_[2].
  StoreEveryAge([this, min_age](unsigned age) -> const adouble& { return v_[age - min_age]; });
}

}  // namespace selectivities
}  // namespace korvel
