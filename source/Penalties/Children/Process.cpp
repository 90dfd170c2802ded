#include "Penalties/Children/Process.h"

#include "Penalties/Manager.h"
#include "Utilities/Math/Recorded.h"

namespace korvel {
namespace penalties {

namespace {

// x itself from 1e-15 up; below, 1e-15 / (2 - x / 1e-15), which joins it smoothly and stays positive, so that
// the logarithm is defined for a value of 0 or less.
adouble FloorAtTiny(const adouble& x) {
  const double tiny = 1e-15;
  return utilities::math::WhereNotNegative(x - tiny, x, tiny / (2.0 - x / tiny));
}

}  // namespace

Process::Process() {
  has_score_ = false;
  parameters_.Bind<adouble>("multiplier", &multiplier_,
                            "The factor on the score: each catch the u_max cap cuts adds multiplier x (the catch asked "
                            "for - the catch taken)^2",
                            1.0);
  parameters_.Bind<bool>("log_scale", &log_scale_,
                         "true: compare the logarithms of the two catches; false: the catches themselves", false);
}

void Process::Trigger(const std::string& source_label, adouble& value_1, adouble& value_2, bool listed) {
  if (log_scale_) {
    value_1 = log(FloorAtTiny(value_1));
    value_2 = log(FloorAtTiny(value_2));
  }
  // An amount that is not listed goes into the total alone: its name is never read, so no run pays for its text.
  if (listed) flag_label_.assign(label_).append("(").append(source_label).append(")");
  adouble difference = value_1 - value_2;
  Manager::Instance().FlagPenalty(flag_label_, difference * difference * multiplier_, listed);
}

}  // namespace penalties
}  // namespace korvel
