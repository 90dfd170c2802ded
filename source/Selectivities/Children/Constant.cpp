#include "Selectivities/Children/Constant.h"

#include "Model/Model.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace selectivities {

Constant::Constant() : Constant(Model::Instance()) {}

Constant::Constant(std::shared_ptr<Model> model) : Selectivity(model) {
  parameters_.Bind<adouble>("c", &c_, "The curve's value at every age");
  // A process or an observation multiplies fish by the curve: below 0 it would leave fewer fish than none.
  RegisterAsEstimable("c", &c_, base::Range::AtLeast(0.0, "cannot be less than 0.0"));
}

void Constant::DoValidate() {
  if (const std::string* refusal = RangeRefusal("c", c_.value()))
    LOG_FATAL_P("c") << ": c (" << c_.value() << ") " << *refusal;
}

void Constant::DoReset() {}

bool Constant::StaysOneAtEveryAge() const { return c_ == 1.0 && !WrittenDuringRun(&c_); }

}  // namespace selectivities
}  // namespace korvel
