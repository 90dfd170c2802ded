#include "Asserts/Children/ObjectiveFunction.h"

#include "Model/Model.h"
#include "ObjectiveFunction/ObjectiveFunction.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace asserts {

ObjectiveFunction::ObjectiveFunction() {
  parameters_.Bind<adouble>("value", &value_,
                            "The value the objective function is expected to have at the end of the run; any "
                            "difference ends it with an assert failure");
}

void ObjectiveFunction::DoBuild() { Model::Instance()->Subscribe(State::kFinalise, shared_from_this()); }

void ObjectiveFunction::Execute() {
  // What the last calculation on the process-wide objective function left.
  adouble actual = korvel::ObjectiveFunction::Instance()->score();
  // Exact: any difference at all is a failure.
  if ((value_ - actual).value() != 0.0) {
    LOG_FATAL() << location() << ": Assert Failure: Objective Function " << Mismatch(actual.value(), value_.value());
  }
}

}  // namespace asserts
}  // namespace korvel
