#include "Selectivities/Children/Constant.h"

#include "Estimates/Manager.h"
#include "Model/Model.h"

namespace korvel {
namespace selectivities {

Constant::Constant() : Constant(Model::Instance()) {}

Constant::Constant(std::shared_ptr<Model> model) : Selectivity(model) {
  parameters_.Bind<adouble>("c", &c_, "The curve's value at every age");
  RegisterAsEstimable("c", &c_);
}

void Constant::DoValidate() {}

void Constant::DoReset() {}

// In a projection run a project may set c in some years, after the users have asked.
bool Constant::IsOneAtEveryAge() const {
  return c_ == 1.0 && !estimates::Manager::Instance().EstimateOf(&c_) && model_->run_mode() != RunMode::kProjection;
}

}  // namespace selectivities
}  // namespace korvel
