/*
 * Binds and checks mu and sigma for a normal prior, and scores a value by its distance from mu.
 */
#include "Estimates/Children/NormalByStdev.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace estimates {

NormalByStdev::NormalByStdev() {
  BindPrior("mu", &mu_, "The mean of the prior");
  BindPrior("sigma", &sigma_, "The standard deviation of the prior");
}

void NormalByStdev::DoValidate() {
  if (sigma_.value() <= 0.0)
    LOG_FATAL_P("sigma") << ": sigma (" << sigma_.value() << ") cannot be less than or equal to 0.0";
}

adouble NormalByStdev::GetScore() {
  // With mu 5, sigma 2 and a value of 8, deviation is 1.5 and the score 1.125.
  adouble deviation = (*target_ - mu_) / sigma_;
  return 0.5 * deviation * deviation;
}

}  // namespace estimates
}  // namespace korvel
