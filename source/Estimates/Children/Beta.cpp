#include "Estimates/Children/Beta.h"

#include <sstream>

namespace korvel {
namespace estimates {

Beta::Beta() {
  beta_.Bind(
      [this](const char* keyword, adouble* value, const char* description) { BindPrior(keyword, value, description); });
}

void Beta::DoValidate() { beta_.Validate(*this, KORVEL_CALLER()); }

base::Range Beta::ScoredValues() const {
  std::ostringstream words;
  words << "is outside the values its beta prior can score: log(x - a) and log(b - x) need x between a ("
        << beta_.a.value() << ") and b (" << beta_.b.value() << "), both excluded";
  return base::Range::Open(beta_.a.value(), beta_.b.value(), words.str());
}

adouble Beta::GetScore() {
  const BetaParameters& p = beta_;
  m_ = (p.mu - p.a) / (p.b - p.a);
  n_ = -1.0 + (p.mu - p.a) * (p.b - p.mu) / (p.sigma * p.sigma);
  m_times_n_ = m_ * n_;
  one_minus_m_times_n_ = (1.0 - m_) * n_;
  return (1.0 - m_times_n_) * log(*target_ - p.a) + (1.0 - one_minus_m_times_n_) * log(p.b - *target_);
}

}  // namespace estimates
}  // namespace korvel
