#include "Selectivities/Children/InverseLogistic.h"

#include "Model/Model.h"
#include "Selectivities/Children/Logistic.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace selectivities {

InverseLogistic::InverseLogistic() : InverseLogistic(Model::Instance()) {}

InverseLogistic::InverseLogistic(std::shared_ptr<Model> model) : Selectivity(model) {
  parameters_.Bind<adouble>("a50", &a50_, "A50");
  parameters_.Bind<adouble>("ato95", &ato95_, "aTo95");
  parameters_.Bind<adouble>("alpha", &alpha_, "Alpha", 1.0);
  RegisterAsEstimable("a50", &a50_);
  RegisterAsEstimable("ato95", &ato95_);
  RegisterAsEstimable("alpha", &alpha_);
}

void InverseLogistic::DoValidate() {
  if (alpha_ <= 0.0)
    LOG_FATAL() << parameters_.location("alpha") << ": alpha (" << alpha_.value()
                << ") cannot be less than or equal to 0.0";
  if (ato95_ <= 0.0)
    LOG_FATAL() << parameters_.location("ato95") << ": ato95 (" << ato95_.value()
                << ") cannot be less than or equal to 0.0";
}

// The mirror image of the logistic: alpha where the logistic is 0 and 0 where it is alpha.
void InverseLogistic::DoReset() {
  StoreEveryAge([this](unsigned age) -> adouble { return alpha_ - Logistic::Value(a50_, ato95_, alpha_, age); });
}

}  // namespace selectivities
}  // namespace korvel
