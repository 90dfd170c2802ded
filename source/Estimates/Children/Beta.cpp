#include "Estimates/Children/Beta.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace estimates {

Beta::Beta() {
  parameters_.Bind<adouble>("mu", &mu_, "Mu");
  parameters_.Bind<adouble>("sigma", &sigma_, "Sigma");
  parameters_.Bind<adouble>("a", &a_, "A");
  parameters_.Bind<adouble>("b", &b_, "B");
}

void Beta::DoValidate() {
  if (sigma_.value() <= 0.0)
    LOG_FATAL_P("sigma") << ": sigma (" << sigma_.value() << ") cannot be less than or equal to 0.0";
  if ((a_ - b_).value() >= 0.0)
    LOG_FATAL_P("b") << ": b (" << b_.value() << ") cannot be less than or equal to a (" << a_.value() << ")";
  // The variance must be below (mu - a)(b - mu) for both shape parameters to be positive.
  adouble n = (mu_ - a_) * (b_ - mu_) / (sigma_ * sigma_) - 1.0;
  if (n.value() <= 0.0) LOG_FATAL_P("sigma") << " sigma (" << sigma_.value() << ") is too large";
}

adouble Beta::GetScore() {
  m_ = (mu_ - a_) / (b_ - a_);
  n_ = -1.0 + (mu_ - a_) * (b_ - mu_) / (sigma_ * sigma_);
  m_times_n_ = m_ * n_;
  one_minus_m_times_n_ = (1.0 - m_) * n_;
  return (1.0 - m_times_n_) * log(*target_ - a_) + (1.0 - one_minus_m_times_n_) * log(b_ - *target_);
}

}  // namespace estimates
}  // namespace korvel
