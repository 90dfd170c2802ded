#include "AdditionalPriors/Children/Beta.h"

#include "Estimates/BetaParameters.h"

namespace korvel {
namespace additionalpriors {

Beta::Beta() {
  parameters_.Bind<adouble>("mu", &mu_, "Mu");
  parameters_.Bind<adouble>("sigma", &sigma_, "Sigma");
  parameters_.Bind<adouble>("a", &a_, "A");
  parameters_.Bind<adouble>("b", &b_, "B");
}

void Beta::DoValidate() { estimates::ValidateBetaParameters(*this, mu_, sigma_, a_, b_, KORVEL_CALLER()); }

}  // namespace additionalpriors
}  // namespace korvel
