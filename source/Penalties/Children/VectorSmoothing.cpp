/*
 * Scores a vector_smoothing penalty. Validation refuses a step of 0 and the build resolves the
 * target. Each score then walks the values once, keeping the last value of the stepped series so
 * it can take the difference with the next one.
 */
#include "Penalties/Children/VectorSmoothing.h"

#include <cstddef>

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace penalties {

VectorSmoothing::VectorSmoothing() {
  parameters_.Bind<std::string>("parameter", &parameter_,
                                "The list or yearly map of model values to penalise, named as an estimate's parameter "
                                "(process[recruitment].ycs_values); an index is ignored and every value used");
  parameters_.Bind<bool>("log_scale", &log_scale_,
                         "true: smooth the logarithms of the values; false: the values themselves", false);
  parameters_.Bind<adouble>("multiplier", &multiplier_, "The factor on the sum of squared differences", 1.0);
  parameters_.Bind<unsigned>(
      "step_size", &step_size_,
      "The spacing of the values compared, at least 1: the 1st, (step_size + 1)-th, (2 step_size + 1)-th ... values, "
      "each with the one before it in that series; the penalty is multiplier x the sum of the squared differences",
      3u);
}

void VectorSmoothing::DoValidate() {
  // A step of 0 would compare the first element with itself for ever.
  if (step_size_ == 0) LOG_FATAL_P("step_size") << ": step_size (0) must be at least 1";
}

void VectorSmoothing::DoBuild() { target_.Resolve(*this, parameter_, KORVEL_CALLER()); }

adouble VectorSmoothing::GetScore() {
  adouble sum = 0.0;
  adouble previous = 0.0;
  std::size_t position = 0;
  const std::size_t step = step_size_;
  const bool log_scale = log_scale_;
  // Elements 0, step, 2 step, ... each against the one before it; the elements between are not used.
  target_.ForEach([&](const adouble& raw) {
    // Worked example: with a step of 3 and 7 values, positions 0, 3 and 6 are used, and the score
    // is multiplier x ((v3 - v0)^2 + (v6 - v3)^2). A list of step or fewer values scores 0.
    if (position % step == 0) {
      // Only the values in the series are logged, so the values skipped between them are never
      // passed to the logarithm.
      adouble value = log_scale ? adouble(log(raw)) : raw;
      // The first value of the series has nothing before it, so it only seeds previous; the 0 that
      // previous starts with is never used in a difference.
      if (position > 0) {
        adouble difference = value - previous;
        sum += difference * difference;
      }
      previous = value;
    }
    ++position;
  });
  return sum * multiplier_;
}

}  // namespace penalties
}  // namespace korvel
