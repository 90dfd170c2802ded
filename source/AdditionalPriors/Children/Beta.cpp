#include "AdditionalPriors/Children/Beta.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace additionalpriors {

Beta::Beta() {
  parameters_.Bind<adouble>("mu", &mu_, "Mu");
  parameters_.Bind<adouble>("sigma", &sigma_, "Sigma");
  parameters_.Bind<adouble>("a", &a_, "A");
  parameters_.Bind<adouble>("b", &b_, "B");
}

void Beta::DoValidate() {
  if (sigma_ <= 0.0) LOG_FATAL_P("sigma") << ": sigma (" << sigma_.value() << ") cannot be less than or equal to 0.0";
  if (b_ <= a_)
    LOG_FATAL_P("b") << ": b (" << b_.value() << ") cannot be less than or equal to a (" << a_.value() << ")";
  // Both shape parameters are positive only while the variance stays below (mu - a)(b - mu).
  if ((mu_ - a_) * (b_ - mu_) / (sigma_ * sigma_) - 1.0 <= 0.0)
    LOG_FATAL_P("sigma") << " sigma (" << sigma_.value() << ") is too large";
}

}  // namespace additionalpriors
}  // namespace korvel
