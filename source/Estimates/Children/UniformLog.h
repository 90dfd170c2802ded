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
  base::Range ScoredValues() const override { return ValuesAboveZero(); }
};

}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_CHILDREN_UNIFORMLOG_H_
