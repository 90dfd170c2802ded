// A penalty that never scores by itself: a catch-driven mortality process triggers it when it has to cap its
// exploitation rate, and it flags the squared difference between the wanted and the allowed catch.
#ifndef KORVEL_PENALTIES_CHILDREN_PROCESS_H_
#define KORVEL_PENALTIES_CHILDREN_PROCESS_H_

#include "Utilities/Types.h"

#include <string>

#include "Penalties/Penalty.h"

namespace korvel {
namespace penalties {

class Process : public Penalty {
 public:
  Process();
  ~Process() override = default;

  // Flags "label(source_label)" with multiplier x (value_1 - value_2)^2. With "log_scale" set each value is first
  // replaced, in the caller's variable, by the logarithm of itself floored smoothly at 1e-15. listed: whether the
  // amount is one of the objective's named components in this run, or only carried in its total (as 0, on a tape
  // that may be evaluated where it is not).
  void Trigger(const std::string& source_label, adouble& value_1, adouble& value_2, bool listed = true);
  adouble GetScore() override { return 0.0; }

 protected:
  void DoValidate() override {}
  void DoBuild() override {}

 private:
  adouble multiplier_;
  bool log_scale_ = false;
  // The flag label is composed here; the text keeps its capacity, so a repeated trigger does not allocate.
  std::string flag_label_;
};

}  // namespace penalties
}  // namespace korvel

#endif  // KORVEL_PENALTIES_CHILDREN_PROCESS_H_
