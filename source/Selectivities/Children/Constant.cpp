#include "Selectivities/Children/Constant.h"

#include "Model/Model.h"

namespace korvel {
namespace selectivities {

Constant::Constant() : Constant(Model::Instance()) {}

Constant::Constant(std::shared_ptr<Model> model) : Selectivity(model) {
  parameters_.Bind<adouble>("c", &c_, "C");
  RegisterAsEstimable("c", &c_);
}

void Constant::DoValidate() {}

void Constant::DoReset() {}

}  // namespace selectivities
}  // namespace korvel
