#include "Selectivities/Children/DoubleNormal.h"

#include "Model/Model.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace selectivities {

DoubleNormal::DoubleNormal() : DoubleNormal(Model::Instance()) {}

DoubleNormal::DoubleNormal(std::shared_ptr<Model> model) : Selectivity(model) {
  parameters_.Bind<adouble>("mu", &mu_, "Mu");
  parameters_.Bind<adouble>("sigma_l", &sigma_l_, "Sigma L");
  parameters_.Bind<adouble>("sigma_r", &sigma_r_, "Sigma R");
  parameters_.Bind<adouble>("alpha", &alpha_, "Alpha", 1.0);
  RegisterAsEstimable("mu", &mu_);
  const base::Range positive = base::Range::Above(0.0, "cannot be less than or equal to 0.0");
  RegisterAsEstimable("sigma_l", &sigma_l_, positive);
  RegisterAsEstimable("sigma_r", &sigma_r_, positive);
  RegisterAsEstimable("alpha", &alpha_, positive);
}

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
    adouble scaled = distance / (distance < 0.0 ? sigma_l_ : sigma_r_);
    return alpha_ * pow(2.0, -(scaled * scaled));
  });
}

}  // namespace selectivities
}  // namespace korvel
