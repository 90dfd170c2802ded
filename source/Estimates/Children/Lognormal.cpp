#include "Estimates/Children/Lognormal.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace estimates {

Lognormal::Lognormal() {
  BindPrior("mu", &mu_, "The mean of the value under the prior");
  BindPrior("cv", &cv_, "The coefficient of variation of the value under the prior");
}

void Lognormal::DoValidate() {
  if (mu_.value() <= 0.0) LOG_FATAL_P("mu") << ": mu (" << mu_.value() << ") cannot be less than or equal to 0.0";
  if (cv_.value() <= 0.0) LOG_FATAL_P("cv") << ": cv (" << cv_.value() << ") cannot be less than or equal to 0.0";
}

adouble Lognormal::GetScore() {
  sigma_ = sqrt(log(1.0 + cv_ * cv_));
  adouble value = *target_;
  return log(value) + 0.5 * pow(log(value / mu_) / sigma_ + 0.5 * sigma_, 2.0);
}

}  // namespace estimates
}  // namespace korvel
