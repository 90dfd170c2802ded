// The von Bertalanffy growth curve: size = linf (1 - exp(-k (t - t0))) at the fractional age t.
#ifndef KORVEL_AGESIZES_CHILDREN_VONBERTALANFFY_H_
#define KORVEL_AGESIZES_CHILDREN_VONBERTALANFFY_H_

#include "Utilities/Types.h"

#include "AgeSizes/Children/GrowthCurve.h"

namespace korvel {
namespace agesizes {

class VonBertalanffy : public GrowthCurve {
 public:
  VonBertalanffy();
  ~VonBertalanffy() override = default;

 protected:
  void DoValidate() override;
  adouble SizeAt(unsigned age, const adouble& proportion) const override;
  adouble WeightAt(unsigned age, const adouble& size) const override;
  bool CanCache(unsigned age, const adouble& proportion) const override;
  adouble Exponent(unsigned age, const adouble& proportion) const;

  adouble linf_;
  adouble k_;
  adouble t0_;
};

}  // namespace agesizes
}  // namespace korvel

#endif  // KORVEL_AGESIZES_CHILDREN_VONBERTALANFFY_H_
