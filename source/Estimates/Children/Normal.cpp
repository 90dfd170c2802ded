/*
 * Binds and checks mu and cv for a normal prior, and scores a value as half its squared
 * standardised deviation.
 */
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
  // The score divides by the standard deviation mu x cv.
  if (mu_.value() == 0.0) {
    LOG_FATAL_P("mu") << ": mu (0) cannot be 0.0 because the prior's standard deviation is mu x cv: the prior "
                         "could score no value";
  }
}

adouble Normal::GetScore() {
  // With mu 10, cv 0.1 and a value of 12, deviation is 2 / 1 = 2 and the score 2; a negative mu
  // flips the sign of deviation, which squaring cancels.
  adouble deviation = (*target_ - mu_) / (mu_ * cv_);
  return 0.5 * deviation * deviation;
}

}  // namespace estimates
}  // namespace korvel
