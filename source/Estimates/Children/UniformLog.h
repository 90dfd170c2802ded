// An estimate whose logarithm has a flat prior.
#ifndef KORVEL_ESTIMATES_CHILDREN_UNIFORMLOG_H_
#define KORVEL_ESTIMATES_CHILDREN_UNIFORMLOG_H_

#include "Estimates/Estimate.h"

namespace korvel {
namespace estimates {

class UniformLog : public Estimate {
 public:
  UniformLog();
  adouble GetScore() override;

 protected:
  void DoValidate() override;
  // Its score, log x, falls without limit toward 0: no bound may let the search reach 0.
  base::Range ScoredValues() const override { return ValuesAboveZero(false); }
};

}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_CHILDREN_UNIFORMLOG_H_
