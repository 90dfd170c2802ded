#include "Selectivities/Children/Logistic.h"

#include "Model/Model.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace selectivities {

Logistic::Logistic() : Logistic(Model::Instance()) {}

Logistic::Logistic(std::shared_ptr<Model> model) : Selectivity(model) {
  parameters_.Bind<adouble>("a50", &a50_, "A50");
  parameters_.Bind<adouble>("ato95", &ato95_, "Ato95");
  parameters_.Bind<adouble>("alpha", &alpha_, "Alpha", 1.0);
  RegisterAsEstimable("a50", &a50_);
  RegisterAsEstimable("ato95", &ato95_);
  RegisterAsEstimable("alpha", &alpha_);
}

void Logistic::DoValidate() {
  if (alpha_ <= 0.0)
    LOG_FATAL() << parameters_.location("alpha") << ": alpha (" << alpha_.value()
                << ") cannot be less than or equal to 0.0";
  if (ato95_ <= 0.0)
    LOG_FATAL() << parameters_.location("ato95") << ": ato95 (" << ato95_.value()
                << ") cannot be less than or equal to 0.0";
}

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
