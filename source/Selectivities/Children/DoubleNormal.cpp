#include "Selectivities/Children/DoubleNormal.h"

#include "Model/Model.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/Math/Recorded.h"

namespace korvel {
namespace selectivities {

DoubleNormal::DoubleNormal() : DoubleNormal(Model::Instance()) {}

DoubleNormal::DoubleNormal(std::shared_ptr<Model> model) : Selectivity(model) {
  parameters_.Bind<adouble>("mu", &mu_, "Mu");
  parameters_.Bind<adouble>("sigma_l", &sigma_l_, "Sigma L");
  parameters_.Bind<adouble>("sigma_r", &sigma_r_, "Sigma R");
  parameters_.Bind<adouble>("alpha", &alpha_, "Alpha", 1.0);
  RegisterAsEstimable("mu", &mu_);
  RegisterAsEstimable("sigma_l", &sigma_l_);
  RegisterAsEstimable("sigma_r", &sigma_r_);
  RegisterAsEstimable("alpha", &alpha_);
}

void DoubleNormal::DoValidate() {
  if (alpha_ <= 0.0) LOG_FATAL_P("alpha") << ": alpha cannot be less than or equal to 0.0";
  if (sigma_l_ <= 0.0) LOG_FATAL_P("sigma_l") << ": sigma_l cannot be less than or equal to 0.0";
  if (sigma_r_ <= 0.0) LOG_FATAL_P("sigma_r") << ": sigmal_r cannot be less than or equal to 0.0";
}

void DoubleNormal::DoReset() {
  StoreEveryAge([this](unsigned age) -> adouble {
    adouble distance = static_cast<double>(age) - mu_;
    // Both sides of mu are recorded, so that one tape serves mu on either side of an age.
    adouble scaled = distance / utilities::math::WherePositive(-distance, sigma_l_, sigma_r_);
    return alpha_ * pow(2.0, -(scaled * scaled));
  });
}

}  // namespace selectivities
}  // namespace korvel
