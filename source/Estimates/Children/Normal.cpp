#include "Estimates/Children/Normal.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace estimates {

Normal::Normal() {
  BindPrior("mu", &mu_, "The mean of the prior");
  BindPrior("cv", &cv_, "The coefficient of variation of the prior: its standard deviation is mu times cv");
}

void Normal::DoValidate() {
  if (cv_.value() <= 0.0) LOG_FATAL_P("cv") << ": cv (" << cv_.value() << ") cannot be less than or equal to 0.0";
}

adouble Normal::GetScore() {
  adouble deviation = (*target_ - mu_) / (mu_ * cv_);
  return 0.5 * deviation * deviation;
}

}  // namespace estimates
}  // namespace korvel
