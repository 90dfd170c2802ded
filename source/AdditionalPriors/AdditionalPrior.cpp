#include "AdditionalPriors/AdditionalPrior.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {

AdditionalPrior::AdditionalPrior() {
  parameters_.Bind<std::string>("label", &label_, "Label");
  parameters_.Bind<std::string>("type", &type_, "Type");
  parameters_.Bind<std::string>("method", &method_, "Method");
}

void AdditionalPrior::Validate() {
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
  return (this->*score_function_)();
}

}  // namespace korvel
