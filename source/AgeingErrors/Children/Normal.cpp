#include "AgeingErrors/Children/Normal.h"

#include <boost/math/distributions/normal.hpp>

#include <cmath>

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace ageingerrors {

Normal::Normal() {
  parameters_.Bind<adouble>("cv", &cv_, "TBA");
  parameters_.Bind<unsigned>("k", &k_, "TBA", 0u);

  RegisterAsEstimable("cv", &cv_, base::Range::Above(0.0, "cannot be less than or equal to 0.0"));
}

void Normal::DoValidate() {
  if (const std::string* refusal = RangeRefusal("cv", cv_.value()))
    LOG_FATAL_P("cv") << ": cv (" << cv_.value() << ") " << *refusal;
  if (k_ > max_age_)
    LOG_FATAL_P("k") << ": k (" << k_ << ") cannot be greater than the model's max age (" << max_age_ << ")";
}

adouble Normal::CumulativeNormal(const adouble& x, const adouble& mu, const adouble& sd) {
  const double x_value = x.value();
  const double mu_value = mu.value();
  const double sd_value = sd.value();
  if (sd_value <= 0.0) return adouble(x_value - mu_value < 0.0 ? 0.0 : 1.0);
  if (std::isinf(x_value)) return adouble(x_value < 0.0 ? 0.0 : 1.0);
  return adouble(boost::math::cdf(boost::math::normal_distribution<double>(mu_value, sd_value), x_value));
}

void Normal::DoReset() {
  const unsigned last = age_spread_ - 1;
  for (unsigned i = 0; i < age_spread_; ++i) {
    const adouble age = static_cast<double>(min_age_ + i);
    const adouble sd = age * cv_;
    std::vector<adouble>& row = misclassification_matrix_[i];
    for (unsigned j = 0; j < age_spread_; ++j) {
      // The reading class of age min_age + j is [boundary, boundary + 1).
      const adouble boundary = static_cast<double>(min_age_ + j) - 0.5;
      if (j == 0) {
        // The youngest class takes every reading below its upper boundary.
        row[j] = CumulativeNormal(boundary + 1.0, age, sd);
      } else if (j == last && age_plus_) {
        // The plus group takes every reading above its lower boundary.
        row[j] = 1.0 - CumulativeNormal(boundary, age, sd);
      } else {
        row[j] = CumulativeNormal(boundary + 1.0, age, sd) - CumulativeNormal(boundary, age, sd);
      }
    }
  }

  // Ages below k are read exactly: their rows become unit rows, so that every row stays a set of probabilities.
  if (k_ > min_age_) {
    const unsigned exact_rows = k_ - min_age_;
    for (unsigned i = 0; i < exact_rows; ++i) {
      for (adouble& cell : misclassification_matrix_[i]) cell = 0.0;
      misclassification_matrix_[i][i] = 1.0;
    }
  }
}

}  // namespace ageingerrors
}  // namespace korvel
