/*
 * Keeps a curve whose values are given only for the ages l to h - 1. Validation checks that l and
 * h fit within the model's ages, that l is below h, and that there are exactly h - l values, each
 * 0 or more. A reset writes 0 below l and the values from l on.
 */
#include "Selectivities/Children/AllValuesBounded.h"

#include "Model/Model.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace selectivities {

AllValuesBounded::AllValuesBounded() : AllValuesBounded(Model::Instance()) {}

AllValuesBounded::AllValuesBounded(std::shared_ptr<Model> model)
    : AgeRangeValues(
          model, "The first age with a value of its own, at least min_age; below it the curve is 0",
          "One more than the last age with a value of its own, above l and at most max_age; from h on the curve is 0",
          // A process or an observation multiplies fish by the curve: below 0 it would leave fewer fish than none.
          base::Range::AtLeast(0.0, "cannot be less than 0.0")) {}

void AllValuesBounded::DoValidate() {
  unsigned min_age = model_->min_age();
  unsigned max_age = model_->max_age();
  if (l_ < min_age)
    LOG_FATAL_P("l") << ": Parameter 'l' is less than the 'min_age' for the model\n"
                     << "Model 'min_age' is " << min_age << " and 'l' is " << l_;
  if (h_ > max_age)
    LOG_FATAL_P("h") << ": Parameter 'h' is greater than the 'max_age' for the model\n"
                     << "Model 'max_age' is " << max_age << " and 'h' is " << h_;
  // This check comes before the one on the length of v, so that by then the unsigned h - l is at
  // least 1.
  if (l_ >= h_)
    LOG_FATAL_P("l") << ": Parameter 'l' is greater than or equal to parameter 'h'\n"
                     << "'l' = " << l_ << " and 'h' = " << h_;
  if (v_.size() != h_ - l_)
    LOG_FATAL_P("v") << ": Parameter 'v' does not have the right amount of elements n = h - l\n"
                     << "Expected " << h_ - l_ << " but got " << v_.size();
  std::size_t position = 0;
  if (const std::string* refusal = FirstRefusal("v", v_, &position))
    LOG_FATAL_P("v") << ": v element " << position + 1 << " (" << v_[position].value() << ") " << *refusal;
}

// Ages from h up are never stored, so they keep the cache's 0.
void AllValuesBounded::DoReset() {
  // With min_age 1, l 3 and h 6, ages 1 and 2 get 0, and ages 3 to 5 get v[0] to v[2].
  for (unsigned age = model_->min_age(); age < l_; ++age) value_at(age) = 0.0;
  for (unsigned age = l_; age < h_; ++age) value_at(age) = v_[age - l_];
}

}  // namespace selectivities
}  // namespace korvel
