/*
 * Routes each beta parameter's keyword into this prior's own parameter list, then checks those
 * parameters when the prior validates.
 */
#include "AdditionalPriors/Children/Beta.h"

namespace korvel {
namespace additionalpriors {

Beta::Beta() {
  beta_.Bind([this](const char* keyword, adouble* value, const char* description) {
    parameters_.Bind<adouble>(keyword, value, description);
  });
}

void Beta::DoValidate() { beta_.Validate(*this, KORVEL_CALLER()); }

}  // namespace additionalpriors
}  // namespace korvel
