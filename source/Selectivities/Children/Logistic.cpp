#include "Selectivities/Children/Logistic.h"

#include "Model/Model.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/Math/Recorded.h"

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
  using utilities::math::WherePositive;
  const adouble t = (a50 - static_cast<double>(age)) / ato95;
  const adouble above = t - 5.0;
  const adouble below = -5.0 - t;
  // Beyond five ato95 either side the curve is taken as flat; at exactly five the formula still applies. The
  // formula takes t held within those five, so that the side not chosen stays finite however far t goes.
  const adouble held = WherePositive(above, 5.0, WherePositive(below, -5.0, t));
  const adouble curve = alpha / (1.0 + pow(19.0, held));
  return WherePositive(above, 0.0, WherePositive(below, alpha, curve));
}

}  // namespace selectivities
}  // namespace korvel
