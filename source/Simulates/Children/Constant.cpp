/*
 * Binds value, the single keyword a constant simulate adds.
 */
#include "Simulates/Children/Constant.h"

namespace korvel {
namespace simulates {

Constant::Constant() { parameters_.Bind<adouble>("value", &value_, "Value to assign to estimable"); }

}  // namespace simulates
}  // namespace korvel
