// The Schnute growth curve through y1 at age tau1 and y2 at age tau2, with curvature a and shape b.
#ifndef KORVEL_AGESIZES_CHILDREN_SCHNUTE_H_
#define KORVEL_AGESIZES_CHILDREN_SCHNUTE_H_

#include <memory>
#include <string>

#include "AgeSizes/AgeSize.h"
#include "SizeWeights/SizeWeight.h"

namespace korvel {
namespace agesizes {

class Schnute : public AgeSize {
 public:
  Schnute();
  ~Schnute() override = default;

  adouble mean_size(unsigned year, unsigned age) const override;
  adouble mean_weight(unsigned year, unsigned age) const override;

 protected:
  void DoValidate() override;
  void DoBuild() override;
  void DoReset() override { CacheByTimeStep(); }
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

#endif  // KORVEL_AGESIZES_CHILDREN_SCHNUTE_H_
