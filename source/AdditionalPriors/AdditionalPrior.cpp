/*
 * Binds the label, type and method keywords shared by every additional prior. On validation it
 * turns the method text into a pointer to one of three score functions that each type overrides.
 * GetScore calls through that pointer, so Validate must run first.
 */
#include "AdditionalPriors/AdditionalPrior.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {

AdditionalPrior::AdditionalPrior() {
  parameters_.Bind<std::string>("label", &label_,
                                "The additional prior's name, by which the objective function lists its score");
  parameters_.Bind<std::string>(
      "type", &type_, "The kind of additional prior, one of the sub-types that korvel -q additional_prior lists");
  parameters_.Bind<std::string>("method", &method_,
                                "ratio, difference or mean, in lower case; the beta additional prior adds 0 to the "
                                "objective function with any of them");
}

void AdditionalPrior::Validate() {
  // Populate runs before DoValidate so that the type's checks see the values read from the block.
  parameters_.Populate();
  DoValidate();

  // The method is matched exactly: "Ratio" is not "ratio".
  if (method_ == "ratio")
    score_function_ = &AdditionalPrior::GetRatioScore;
  else if (method_ == "difference")
    score_function_ = &AdditionalPrior::GetDifferenceScore;
  else if (method_ == "mean")
    score_function_ = &AdditionalPrior::GetMeanScore;
  else
    LOG_FATAL_P("method") << " must be either ratio, difference or mean." << method_ << " is not supported";
}

adouble AdditionalPrior::GetScore() {
  if (score_function_ == nullptr) LOG_CODE_ERROR() << "An additional prior is scored before it was validated";
  // Calling through a pointer to a virtual member reaches the override of the object's own type.
  return (this->*score_function_)();
}

}  // namespace korvel
