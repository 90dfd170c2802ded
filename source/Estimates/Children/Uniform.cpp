/*
 * A flat prior with nothing to bind or check: every score is 0.
 */
#include "Estimates/Children/Uniform.h"

namespace korvel {
namespace estimates {

Uniform::Uniform() {}

void Uniform::DoValidate() {}

adouble Uniform::GetScore() { return adouble(0.0); }

}  // namespace estimates
}  // namespace korvel
