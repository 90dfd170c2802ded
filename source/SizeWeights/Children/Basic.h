// The power-law size weight: weight = 1000 a size^b, corrected for the spread of sizes about the mean.
#ifndef KORVEL_SIZEWEIGHTS_CHILDREN_BASIC_H_
#define KORVEL_SIZEWEIGHTS_CHILDREN_BASIC_H_

#include "SizeWeights/SizeWeight.h"

namespace korvel {
namespace sizeweights {

class Basic : public SizeWeight {
 public:
  Basic();
  ~Basic() override = default;

 protected:
  void DoValidate() override;
  void DoBuild() override {}
  void DoReset() override {}
  adouble MeanWeight(const adouble& size, Spread spread, const adouble& cv) const override;

  adouble a_;
  adouble b_;
};

}  // namespace sizeweights
}  // namespace korvel

#endif  // KORVEL_SIZEWEIGHTS_CHILDREN_BASIC_H_
