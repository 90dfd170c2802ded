#include "Selectivities/Children/KnifeEdge.h"

#include "Model/Model.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/Math/Recorded.h"

namespace korvel {
namespace selectivities {

KnifeEdge::KnifeEdge() : KnifeEdge(Model::Instance()) {}

KnifeEdge::KnifeEdge(std::shared_ptr<Model> model) : Selectivity(model) {
  parameters_.Bind<adouble>("e", &e_, "The age from which the curve is alpha; below it the curve is 0");
  parameters_.Bind<adouble>("alpha", &alpha_, "The curve's value from age e on", 1.0);
  RegisterAsEstimable("e", &e_);
  // A process or an observation multiplies fish by the curve: below 0 it would leave fewer fish than none.
  RegisterAsEstimable("alpha", &alpha_, base::Range::AtLeast(0.0, "cannot be less than 0.0"));
}

// Any edge is accepted.
void KnifeEdge::DoValidate() {
  if (const std::string* refusal = RangeRefusal("alpha", alpha_.value()))
    LOG_FATAL_P("alpha") << ": alpha (" << alpha_.value() << ") " << *refusal;
}

void KnifeEdge::DoReset() {
  StoreEveryAge([this](unsigned age) -> adouble {
    // Both sides of the edge are recorded, so that one tape serves the edge on either side of an age.
    return utilities::math::WhereNotNegative(static_cast<double>(age) - e_, alpha_, 0.0);
  });
}

}  // namespace selectivities
}  // namespace korvel
