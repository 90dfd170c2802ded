#include "SizeWeights/Children/Basic.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace sizeweights {

Basic::Basic() {
  parameters_.Bind<adouble>("a", &a_, "A");
  parameters_.Bind<adouble>("b", &b_, "B");
}

void Basic::DoValidate() {
  if (a_ <= 0.0) LOG_FATAL_P("a") << " (" << a_.value() << ") cannot be less than or equal to 0.0";
  if (b_ <= 0.0) LOG_FATAL_P("b") << " (" << b_.value() << ") cannot be less than or equal to 0.0";
}

adouble Basic::MeanWeight(const adouble& size, Spread spread, const adouble& cv) const {
  // b is positive, so a size of 0 weighs 0; the power of a zero base would only log a diagnostic.
  if (size == 0.0) return 0.0;
  adouble weight = 1000.0 * (a_ * pow(size, b_));
  // The mean of size^b over sizes spread about their mean exceeds the mean size raised to b.
  if (spread == Spread::kCorrected) weight = weight * pow(1.0 + cv * cv, 0.5 * (b_ * (b_ - 1.0)));
  return weight;
}

}  // namespace sizeweights
}  // namespace korvel
