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

  adouble mean_weight(const adouble& size, const std::string& distribution, const adouble& cv) const override;

 protected:
  void DoValidate() override {}
  void DoBuild() override {}
  void DoReset() override {}
};

}  // namespace sizeweights
}  // namespace korvel

#endif  // KORVEL_SIZEWEIGHTS_CHILDREN_NONE_H_
