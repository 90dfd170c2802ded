/*
 * Binds and checks the a50, ato95 and alpha parameters that Logistic, InverseLogistic and
 * LogisticProducing share. Each of those passes its own origin and ato95 wording here and computes
 * its curve in its own DoReset.
 */
#include "Selectivities/Children/LogisticShape.h"

namespace korvel {
namespace selectivities {

LogisticShape::LogisticShape(utilities::logging::Origin origin, std::shared_ptr<Model> model,
                             const std::string& ato95_description)
    : Selectivity(model), origin_(origin) {
  parameters_.Bind<adouble>(
      "a50", &a50_, "The age at the middle of the logistic ogive 1 / (1 + 19^((a50 - age) / ato95)), where it is 0.5");
  parameters_.Bind<adouble>("ato95", &ato95_, ato95_description);
  parameters_.Bind<adouble>("alpha", &alpha_, "The height of the curve, above 0", 1.0);
  RegisterAsEstimable("a50", &a50_);
  // Both ato95 and alpha take this range, so 0 is refused; ato95 divides (a50 - age) in the ogive.
  const base::Range positive = base::Range::Above(0.0, "cannot be less than or equal to 0.0");
  RegisterAsEstimable("ato95", &ato95_, positive);
  RegisterAsEstimable("alpha", &alpha_, positive);
}

void LogisticShape::DoValidate() {
  // alpha is checked before ato95, so it is reported first.
  if (const std::string* refusal = RangeRefusal("alpha", alpha_.value()))
    LOG_FATAL_P_FOR(origin_, "alpha") << ": alpha (" << alpha_.value() << ") " << *refusal;
  if (const std::string* refusal = RangeRefusal("ato95", ato95_.value()))
    LOG_FATAL_P_FOR(origin_, "ato95") << ": ato95 (" << ato95_.value() << ") " << *refusal;
}

}  // namespace selectivities
}  // namespace korvel
