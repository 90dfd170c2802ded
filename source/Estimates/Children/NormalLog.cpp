/*
 * Binds and checks mu and sigma for a normal prior on the log of a value, and scores the value.
 */
#include "Estimates/Children/NormalLog.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace estimates {

NormalLog::NormalLog() {
  BindPrior("mu", &mu_, "The mean of the logarithm of the value under the prior");
  BindPrior("sigma", &sigma_, "The standard deviation of the logarithm of the value under the prior");
}

void NormalLog::DoValidate() {
  if (sigma_.value() <= 0.0)
    LOG_FATAL_P("sigma") << ": sigma (" << sigma_.value() << ") cannot be less than or equal to 0.0";
}

adouble NormalLog::GetScore() {
  adouble log_value = log(*target_);
  // The log x term comes from the 1 / x in the lognormal density; constants are dropped. At x = 1,
  // mu 0: score is 0.
  return log_value + 0.5 * pow((log_value - mu_) / sigma_, 2.0);
}

}  // namespace estimates
}  // namespace korvel
