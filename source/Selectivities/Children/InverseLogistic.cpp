#include "Selectivities/Children/InverseLogistic.h"

#include "Model/Model.h"
#include "Selectivities/Children/Logistic.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace selectivities {

InverseLogistic::InverseLogistic() : InverseLogistic(Model::Instance()) {}

InverseLogistic::InverseLogistic(std::shared_ptr<Model> model)
    : LogisticShape(KORVEL_ORIGIN(), model,
                    "The years from a50 to the age where the ogive reaches 0.95, above 0; the curve is alpha x (1 - "
                    "the ogive), falling with age") {}

// The mirror image of the logistic: alpha where the logistic is 0 and 0 where it is alpha.
void InverseLogistic::DoReset() {
  StoreEveryAge([this](unsigned age) -> adouble { return alpha_ - Logistic::Value(a50_, ato95_, alpha_, age); });
}

}  // namespace selectivities
}  // namespace korvel
