// The double exponential curve: alpha y0 at x0, exponential limbs through y1 at x1 and y2 at x2.
#ifndef KORVEL_SELECTIVITIES_CHILDREN_DOUBLEEXPONENTIAL_H_
#define KORVEL_SELECTIVITIES_CHILDREN_DOUBLEEXPONENTIAL_H_

#include "Utilities/Types.h"

#include <memory>

#include "Selectivities/Selectivity.h"

namespace korvel {
namespace selectivities {

class DoubleExponential : public Selectivity {
 public:
  DoubleExponential();
  explicit DoubleExponential(std::shared_ptr<Model> model);
  ~DoubleExponential() override = default;

 protected:
  void DoValidate() override;
  void DoReset() override;

 private:
  adouble x0_;
  adouble x1_;
  adouble x2_;
  adouble y0_;
  adouble y1_;
  adouble y2_;
  adouble alpha_;
};

}  // namespace selectivities
}  // namespace korvel

#endif  // KORVEL_SELECTIVITIES_CHILDREN_DOUBLEEXPONENTIAL_H_
