#include "Estimates/Children/Beta.h"

#include "Estimates/BetaParameters.h"

namespace korvel {
namespace estimates {

Beta::Beta() {
  parameters_.Bind<adouble>("mu", &mu_, "Mu");
  parameters_.Bind<adouble>("sigma", &sigma_, "Sigma");
  parameters_.Bind<adouble>("a", &a_, "A");
  parameters_.Bind<adouble>("b", &b_, "B");
}

void Beta::DoValidate() { ValidateBetaParameters(*this, mu_, sigma_, a_, b_, KORVEL_CALLER()); }

adouble Beta::GetScore() {
  m_ = (mu_ - a_) / (b_ - a_);
  n_ = -1.0 + (mu_ - a_) * (b_ - mu_) / (sigma_ * sigma_);
  m_times_n_ = m_ * n_;
  one_minus_m_times_n_ = (1.0 - m_) * n_;
  return (1.0 - m_times_n_) * log(*target_ - a_) + (1.0 - one_minus_m_times_n_) * log(b_ - *target_);
}

}  // namespace estimates
}  // namespace korvel
