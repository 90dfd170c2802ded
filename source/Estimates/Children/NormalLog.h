// An estimate whose logarithm has a normal prior of mean mu and standard deviation sigma.
#ifndef KORVEL_ESTIMATES_CHILDREN_NORMALLOG_H_
#define KORVEL_ESTIMATES_CHILDREN_NORMALLOG_H_

#include "Estimates/Estimate.h"

namespace korvel {
namespace estimates {

class NormalLog : public Estimate {
 public:
  NormalLog();
  adouble GetScore() override;

 protected:
  void DoValidate() override;
  // Its score rises without limit toward 0, where the square of log x outgrows log x: 0 may be a bound.
  base::Range ScoredValues() const override { return ValuesAboveZero(true); }

 private:
  adouble mu_ = 0.0;
  adouble sigma_ = 0.0;
};

}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_CHILDREN_NORMALLOG_H_
