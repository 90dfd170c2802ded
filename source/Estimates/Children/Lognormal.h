// An estimate with a lognormal prior given by the mean mu and coefficient of variation cv of the value.
#ifndef KORVEL_ESTIMATES_CHILDREN_LOGNORMAL_H_
#define KORVEL_ESTIMATES_CHILDREN_LOGNORMAL_H_

#include "Estimates/Estimate.h"

namespace korvel {
namespace estimates {

class Lognormal : public Estimate {
 public:
  Lognormal();
  adouble GetScore() override;

 protected:
  void DoValidate() override;
  // Its score rises without limit toward 0, where the square of log x outgrows log x: 0 may be a bound.
  base::Range ScoredValues() const override { return ValuesAboveZero(true); }

 private:
  adouble mu_ = 0.0;
  adouble cv_ = 0.0;
  // The standard deviation on the log scale and half of it, kept from the last score.
  adouble sigma_ = 0.0;
  adouble half_sigma_ = 0.0;
};

}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_CHILDREN_LOGNORMAL_H_
