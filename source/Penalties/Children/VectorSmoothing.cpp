#include "Penalties/Children/VectorSmoothing.h"

#include <cstddef>

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace penalties {

VectorSmoothing::VectorSmoothing() {
  parameters_.Bind<std::string>("parameter", &parameter_, "Label of the estimate to generate penalty on");
  parameters_.Bind<bool>("log_scale", &log_scale_, "Log scale", false);
  parameters_.Bind<adouble>("multiplier", &multiplier_, "Multiplier for the penalty amount", 1.0);
  parameters_.Bind<unsigned>("step_size", &step_size_, "The element index to use", 3u);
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
    if (position % step == 0) {
      adouble value = log_scale ? adouble(log(raw)) : raw;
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
