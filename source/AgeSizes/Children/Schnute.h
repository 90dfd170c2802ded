// The Schnute growth curve through y1 at age tau1 and y2 at age tau2, with curvature a and shape b.
#ifndef KORVEL_AGESIZES_CHILDREN_SCHNUTE_H_
#define KORVEL_AGESIZES_CHILDREN_SCHNUTE_H_

#include "Utilities/Types.h"

#include "AgeSizes/Children/GrowthCurve.h"

namespace korvel {
namespace agesizes {

class Schnute : public GrowthCurve {
 public:
  Schnute();
  ~Schnute() override = default;

 protected:
  void DoValidate() override;
  adouble SizeAt(unsigned age, const adouble& proportion) const override;
  adouble WeightAt(unsigned age, const adouble& size) const override;
  // The fraction of the growth from y1 to y2 reached at the fractional age.
  adouble GrowthFraction(const adouble& fractional_age) const;

  adouble y1_;
  adouble y2_;
  adouble tau1_;
  adouble tau2_;
  adouble a_;
  adouble b_;
  // The growth fraction divides by 1 - exp(-a (tau2 - tau1)), which is 0 when the two ages meet.
  base::Rule taus_apart_;
};

}  // namespace agesizes
}  // namespace korvel

#endif  // KORVEL_AGESIZES_CHILDREN_SCHNUTE_H_
