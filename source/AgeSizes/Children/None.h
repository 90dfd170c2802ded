// The neutral age size: every mean size and mean weight is 1.0.
#ifndef KORVEL_AGESIZES_CHILDREN_NONE_H_
#define KORVEL_AGESIZES_CHILDREN_NONE_H_

#include "AgeSizes/AgeSize.h"

#include <vector>

namespace korvel {
namespace agesizes {

class None : public AgeSize {
 public:
  None() = default;
  ~None() override = default;

  adouble mean_size(unsigned, unsigned) const override { return 1.0; }
  const adouble& mean_weight(unsigned, unsigned) const override { return weights_.front(); }
  const adouble* mean_weights(unsigned) const override { return weights_.data(); }

 protected:
  void DoValidate() override {}
  // One weight of 1.0 per model age.
  void DoBuild() override;
  // Set again at every reset, so that no tape reads a value that an earlier tape left.
  void DoReset() override;

 private:
  std::vector<adouble> weights_ = std::vector<adouble>(1, 1.0);
};

}  // namespace agesizes
}  // namespace korvel

#endif  // KORVEL_AGESIZES_CHILDREN_NONE_H_
