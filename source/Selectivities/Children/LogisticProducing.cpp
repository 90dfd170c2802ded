#include "Selectivities/Children/LogisticProducing.h"

#include "Model/Model.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace selectivities {

LogisticProducing::LogisticProducing() : LogisticProducing(Model::Instance()) {}

LogisticProducing::LogisticProducing(std::shared_ptr<Model> model)
    : LogisticShape(
          KORVEL_ORIGIN(), model,
          "The years from a50 to the age where the ogive reaches 0.95, above 0; from l to h the curve is alpha x the "
          "share of the fish the ogive had not selected by the age before that it selects at the age") {
  parameters_.Bind<unsigned>("l", &l_,
                             "The age at which the curve starts, at alpha x the ogive; below it the curve is 0");
  parameters_.Bind<unsigned>("h", &h_, "The age from which the curve is alpha");
}

// The tests run in this order, so a curve with h <= l is 0 below l and alpha from l up.
void LogisticProducing::DoReset() {
  StoreEveryAge([this](unsigned age) -> adouble {
    if (age < l_) return 0.0;
    if (age >= h_) return alpha_;
    if (age == l_) return alpha_ * Ogive(age);
    // Of the fish not yet selected at the previous age, the share that the ogive selects at this one.
    adouble previous = Ogive(static_cast<double>(age) - 1.0);
    if (previous > 0.9999) return alpha_;
    return alpha_ * (Ogive(age) - previous) / (1.0 - previous);
  });
}

adouble LogisticProducing::Ogive(double age) const { return 1.0 / (1.0 + pow(19.0, (a50_ - age) / ato95_)); }

}  // namespace selectivities
}  // namespace korvel
