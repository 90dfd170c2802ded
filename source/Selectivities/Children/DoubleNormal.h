// The double normal curve: alpha at mu, halving one sigma_l below and one sigma_r above it.
#ifndef KORVEL_SELECTIVITIES_CHILDREN_DOUBLENORMAL_H_
#define KORVEL_SELECTIVITIES_CHILDREN_DOUBLENORMAL_H_

#include "Utilities/Types.h"

#include <memory>

#include "Selectivities/Selectivity.h"

namespace korvel {
namespace selectivities {

class DoubleNormal : public Selectivity {
 public:
  DoubleNormal();
  explicit DoubleNormal(std::shared_ptr<Model> model);
  ~DoubleNormal() override = default;

 protected:
  void DoValidate() override;
  void DoReset() override;

 private:
  adouble mu_;
  adouble sigma_l_;
  adouble sigma_r_;
  adouble alpha_;
};

}  // namespace selectivities
}  // namespace korvel

#endif  // KORVEL_SELECTIVITIES_CHILDREN_DOUBLENORMAL_H_
