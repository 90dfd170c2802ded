/*
 * Computes the double normal curve: alpha at mu, falling as 2 to the power of minus the squared
 * scaled distance from mu. The distance is scaled by sigma_l on the lower side and by sigma_r on
 * the upper side. Validation checks only alpha and the two spreads. The reset stores the value for
 * each age.
 */
#include "Selectivities/Children/DoubleNormal.h"

#include "Model/Model.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/Math/Recorded.h"

namespace korvel {
namespace selectivities {

DoubleNormal::DoubleNormal() : DoubleNormal(Model::Instance()) {}

DoubleNormal::DoubleNormal(std::shared_ptr<Model> model) : Selectivity(model) {
  parameters_.Bind<adouble>("mu", &mu_,
                            "The age of the peak, where the curve is alpha: at age x it is alpha x 2^(-((x - mu) / "
                            "sigma)^2), with sigma_l below mu and sigma_r above");
  parameters_.Bind<adouble>("sigma_l", &sigma_l_,
                            "The spread below mu, above 0: the curve is alpha / 2 at mu - sigma_l");
  parameters_.Bind<adouble>("sigma_r", &sigma_r_,
                            "The spread above mu, above 0: the curve is alpha / 2 at mu + sigma_r");
  parameters_.Bind<adouble>("alpha", &alpha_, "The curve's value at its peak, above 0", 1.0);
  RegisterAsEstimable("mu", &mu_);
  // The same strictly positive range is shared by the two spreads, because both divide the
  // distance, and by alpha.
  const base::Range positive = base::Range::Above(0.0, "cannot be less than or equal to 0.0");
  RegisterAsEstimable("sigma_l", &sigma_l_, positive);
  RegisterAsEstimable("sigma_r", &sigma_r_, positive);
  RegisterAsEstimable("alpha", &alpha_, positive);
}

// mu has no range of its own, so any age, inside or outside the model's ages, is accepted for the
// peak.
void DoubleNormal::DoValidate() {
  if (const std::string* refusal = RangeRefusal("alpha", alpha_.value()))
    LOG_FATAL_P("alpha") << ": alpha " << *refusal;
  if (const std::string* refusal = RangeRefusal("sigma_l", sigma_l_.value()))
    LOG_FATAL_P("sigma_l") << ": sigma_l " << *refusal;
  if (const std::string* refusal = RangeRefusal("sigma_r", sigma_r_.value()))
    LOG_FATAL_P("sigma_r") << ": sigmal_r " << *refusal;
}

void DoubleNormal::DoReset() {
  StoreEveryAge([this](unsigned age) -> adouble {
    adouble distance = static_cast<double>(age) - mu_;
    // Both sides of mu are recorded, so that one tape serves mu on either side of an age.
    adouble scaled = distance / utilities::math::WherePositive(-distance, sigma_l_, sigma_r_);
    // With mu 5, sigma_l 2 and age 3, the scaled distance is -1, so the value is alpha x 2^-1,
    // which is alpha / 2. At age 5 it is alpha, whatever the spreads are.
    return alpha_ * pow(2.0, -(scaled * scaled));
  });
}

}  // namespace selectivities
}  // namespace korvel
