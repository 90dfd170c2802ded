#include "Selectivities/Children/Constant.h"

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

bool Constant::StaysOneAtEveryAge() const { return c_ == 1.0 && !WrittenDuringRun(&c_); }

}  // namespace selectivities
}  // namespace korvel
