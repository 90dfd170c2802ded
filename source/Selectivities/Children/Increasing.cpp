#include "Selectivities/Children/Increasing.h"

#include "Model/Model.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace selectivities {

Increasing::Increasing() : Increasing(Model::Instance()) {}

Increasing::Increasing(std::shared_ptr<Model> model)
    : AgeRangeValues(
          model, "The age at which the curve starts at the first v, from min_age to max_age; below it the curve is 0",
          "The age up to which the curve climbs, above l; above it the curve takes the last v",
          base::Range::Closed(0.0, 1.0, "is not between 0.0 and 1.0")) {
  parameters_.Bind<adouble>("alpha", &alpha_,
                            "The value the curve climbs towards, above 0: from l + 1 to h each age adds the share v of "
                            "the distance left to alpha, until it is reached",
                            1.0);
}

void Increasing::DoValidate() {
  unsigned min_age = model_->min_age();
  unsigned max_age = model_->max_age();
  if (alpha_ <= 0.0) LOG_FATAL_P("alpha") << ": alpha (" << alpha_.value() << ") cannot be less than or equal to 0.0";
  if (l_ < min_age || l_ > max_age)
    LOG_FATAL_P("l") << ": 'l' (" << l_ << ") must be between the model min_age (" << min_age << ") and max_age ("
                     << max_age << ")";
  if (h_ <= l_) LOG_FATAL_P("h") << ": 'h' (" << h_ << ") cannot be less than or the same as 'l' (" << l_ << ")";
  if (v_.size() != h_ - l_ + 1)
    LOG_FATAL_P("v") << " 'v' has incorrect amount of elements\n"
                     << "Expected: " << h_ - l_ + 1 << " but got " << v_.size();
  std::size_t position = 0;
  if (const std::string* refusal = FirstRefusal("v", v_, &position))
    LOG_FATAL_P("v") << " 'v' element " << position + 1 << " (" << v_[position].value() << ") " << *refusal;
}

// The climb is carried from one age to the next: the value at an age is the value at the age before plus the
// share v[age - l] of the distance still left to alpha, and it stops for good once alpha is reached.
void Increasing::DoReset() {
  adouble climbed = v_[0];
  bool reached_alpha = false;
  StoreEveryAge([&](unsigned age) -> adouble {
    if (age < l_) return 0.0;
    if (age > h_) return v_.back();
    if (age > l_ && !reached_alpha) {
      if (climbed - alpha_ >= 0.0)
        reached_alpha = true;
      else
        climbed = climbed + (alpha_ - climbed) * v_[age - l_];
    }
    return climbed;
  });
}

}  // namespace selectivities
}  // namespace korvel
