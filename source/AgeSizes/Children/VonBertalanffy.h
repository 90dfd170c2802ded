// The von Bertalanffy growth curve: size = linf (1 - exp(-k (t - t0))) at the fractional age t.
#ifndef KORVEL_AGESIZES_CHILDREN_VONBERTALANFFY_H_
#define KORVEL_AGESIZES_CHILDREN_VONBERTALANFFY_H_

#include <memory>
#include <string>

#include "AgeSizes/AgeSize.h"
#include "SizeWeights/SizeWeight.h"

namespace korvel {
namespace agesizes {

class VonBertalanffy : public AgeSize {
 public:
  VonBertalanffy();
  ~VonBertalanffy() override = default;

  adouble mean_size(unsigned year, unsigned age) const override;
  adouble mean_weight(unsigned year, unsigned age) const override;

 protected:
  void DoValidate() override;
  void DoBuild() override;
  void DoReset() override { CacheByTimeStep(); }
  adouble SizeAt(unsigned age, const adouble& proportion) const override;
  adouble WeightAt(unsigned age, const adouble& size) const override;
  bool CanCache(unsigned age, const adouble& proportion) const override;
  adouble Exponent(unsigned age, const adouble& proportion) const;

  adouble linf_;
  adouble k_;
  adouble t0_;
  std::string size_weight_label_;
  adouble cv_;
  std::string distribution_;
  bool by_length_ = true;
  std::shared_ptr<SizeWeight> size_weight_;
  // distribution_ as the size weight reads it, settled once while building.
  SizeWeight::Spread spread_ = SizeWeight::Spread::kIgnored;
};

}  // namespace agesizes
}  // namespace korvel

#endif  // KORVEL_AGESIZES_CHILDREN_VONBERTALANFFY_H_
