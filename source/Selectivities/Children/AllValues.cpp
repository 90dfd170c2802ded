#include "Selectivities/Children/AllValues.h"

#include "Model/Model.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace selectivities {

AllValues::AllValues() : AllValues(Model::Instance()) {}

AllValues::AllValues(std::shared_ptr<Model> model) : Selectivity(model) {
  parameters_.Bind<adouble>("v", &v_, "The curve's value at every age from min_age to max_age, one each",
                            parameterlist::Presence::kRequired);
  RegisterAsEstimable("v", &v_);
}

void AllValues::DoValidate() {
  if (v_.size() != model_->age_spread())
    LOG_FATAL_P("v") << ": Number of 'v' values supplied is not the same as the model age spread.\n"
                     << "Expected: " << model_->age_spread() << " but got " << v_.size();
}

void AllValues::DoReset() {
  unsigned min_age = model_->min_age();
  StoreEveryAge([this, min_age](unsigned age) -> const adouble& { return v_[age - min_age]; });
}

}  // namespace selectivities
}  // namespace korvel
