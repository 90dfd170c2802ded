// Penalises the differences between the elements of a list of model values that lie a fixed step apart:
// multiplier x the sum of (value[i] - value[i - step])^2 over i = step, 2 step, ... below the count, optionally on
// the logarithms of the values.
#ifndef KORVEL_PENALTIES_CHILDREN_VECTORSMOOTHING_H_
#define KORVEL_PENALTIES_CHILDREN_VECTORSMOOTHING_H_

#include "Utilities/Types.h"

#include <string>

#include "Penalties/Penalty.h"
#include "Penalties/VectorTarget.h"

namespace korvel {
namespace penalties {

class VectorSmoothing : public Penalty {
 public:
  VectorSmoothing();
  ~VectorSmoothing() override = default;

  adouble GetScore() override;

 protected:
  void DoValidate() override;
  void DoBuild() override;

 private:
  std::string parameter_;
  VectorTarget target_;
  bool log_scale_ = false;
  adouble multiplier_;
  unsigned step_size_ = 3;
};

}  // namespace penalties
}  // namespace korvel

#endif  // KORVEL_PENALTIES_CHILDREN_VECTORSMOOTHING_H_
