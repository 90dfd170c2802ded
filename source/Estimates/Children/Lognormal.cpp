#include "Estimates/Children/Lognormal.h"

#include <cmath>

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
  // mu and cv are data, so sigma is too: worked out on plain numbers, the same as on active ones, and written (on
  // the tape, when one records) only where it changes, so that a score costs the tape the terms of the value alone.
  const double sigma = std::sqrt(std::log(1.0 + cv_.value() * cv_.value()));
  if (!(sigma_.value() == sigma)) {
    sigma_ = sigma;
    half_sigma_ = 0.5 * sigma;
  }
  const adouble& value = *target_;
  return log(value) + 0.5 * pow(log(value / mu_) / sigma_ + half_sigma_, 2.0);
}

}  // namespace estimates
}  // namespace korvel
