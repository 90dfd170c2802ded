#include "Selectivities/Children/Logistic.h"

#include "Model/Model.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace selectivities {

Logistic::Logistic() : Logistic(Model::Instance()) {}

Logistic::Logistic(std::shared_ptr<Model> model)
    : LogisticShape(
          KORVEL_ORIGIN(), model,
          "The years from a50 to the age where the ogive reaches 0.95, above 0; the curve is alpha x the ogive") {}

void Logistic::DoReset() {
  StoreEveryAge([this](unsigned age) { return Value(a50_, ato95_, alpha_, age); });
}

adouble Logistic::Value(const adouble& a50, const adouble& ato95, const adouble& alpha, unsigned age) {
  adouble t = (a50 - static_cast<double>(age)) / ato95;
  // Beyond five ato95 either side the curve is taken as flat; at exactly five the formula still applies.
  if (t > 5.0) return 0.0;
  if (t < -5.0) return alpha;
  return alpha / (1.0 + pow(19.0, t));
}

}  // namespace selectivities
}  // namespace korvel
