#include "SizeWeights/Children/Basic.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace sizeweights {

Basic::Basic() {
  parameters_.Bind<adouble>(
      "a", &a_,
      "The factor of the weight 1000 x a x L^b of a fish of mean size L, above 0: a thousandth of the weight of a fish "
      "of size 1, in the unit wanted for weights (1.2e-11 gives tonnes from cm for 1.2e-5 kg x L^3)");
  parameters_.Bind<adouble>("b", &b_, "The power of the size in the weight 1000 x a x L^b, above 0");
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
