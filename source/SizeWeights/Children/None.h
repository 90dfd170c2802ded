// The constant size weight: every mean weight is 1.0.
#ifndef KORVEL_SIZEWEIGHTS_CHILDREN_NONE_H_
#define KORVEL_SIZEWEIGHTS_CHILDREN_NONE_H_

#include "SizeWeights/SizeWeight.h"

namespace korvel {
namespace sizeweights {

class None : public SizeWeight {
 public:
  None() = default;
  ~None() override = default;

 protected:
  void DoValidate() override {}
  void DoBuild() override {}
  void DoReset() override {}
  adouble MeanWeight(const adouble& size, Spread spread, const adouble& cv) const override;
};

}  // namespace sizeweights
}  // namespace korvel

#endif  // KORVEL_SIZEWEIGHTS_CHILDREN_NONE_H_
