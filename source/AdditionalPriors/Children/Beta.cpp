#include "AdditionalPriors/Children/Beta.h"

namespace korvel {
namespace additionalpriors {

Beta::Beta() { beta_.Bind(parameters_); }

void Beta::DoValidate() { beta_.Validate(*this, KORVEL_CALLER()); }

}  // namespace additionalpriors
}  // namespace korvel
