/*
 * Scores a value by its log, the negative log of a density proportional to 1 / x.
 */
#include "Estimates/Children/UniformLog.h"

namespace korvel {
namespace estimates {

UniformLog::UniformLog() {}

void UniformLog::DoValidate() {}

adouble UniformLog::GetScore() { return log(*target_); }

}  // namespace estimates
}  // namespace korvel
