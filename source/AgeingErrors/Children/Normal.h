// Ages read with a normal error around the true age, whose standard deviation is cv times the true age; ages below
// k are read exactly.
#ifndef KORVEL_AGEINGERRORS_CHILDREN_NORMAL_H_
#define KORVEL_AGEINGERRORS_CHILDREN_NORMAL_H_

#include "Utilities/Types.h"

#include "AgeingErrors/AgeingError.h"

namespace korvel {
namespace ageingerrors {

class Normal : public AgeingError {
 public:
  Normal();
  ~Normal() override = default;

  // The probability that a normal variable of mean mu and standard deviation sd lies below x, from the plain
  // values: a constant for the automatic differentiation. An sd of 0 or less is a step at the mean.
  static adouble CumulativeNormal(const adouble& x, const adouble& mu, const adouble& sd);

 protected:
  void DoValidate() override;
  void DoBuild() override { DoReset(); }
  void DoReset() override;

 private:
  adouble cv_ = 0.0;
  unsigned k_ = 0;
};

}  // namespace ageingerrors
}  // namespace korvel

#endif  // KORVEL_AGEINGERRORS_CHILDREN_NORMAL_H_
