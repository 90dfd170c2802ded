// The double exponential curve: alpha y0 at x0, exponential limbs through y1 at x1 and y2 at x2.
#ifndef KORVEL_SELECTIVITIES_CHILDREN_DOUBLEEXPONENTIAL_H_
#define KORVEL_SELECTIVITIES_CHILDREN_DOUBLEEXPONENTIAL_H_

#include "Utilities/Types.h"

#include <memory>
#include <string>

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
  // The block's message for an x1 outside x0 to x2, after the location of x1.
  std::string BetweenWords() const;

  adouble x0_;
  adouble x1_;
  adouble x2_;
  adouble y0_;
  adouble y1_;
  adouble y2_;
  adouble alpha_;
  // x0 <= x1 <= x2, and x1 apart from x0, in the block's words.
  base::Rule x1_above_x0_;
  base::Rule x1_below_x2_;
  base::Rule x1_apart_from_x0_;
};

}  // namespace selectivities
}  // namespace korvel

#endif  // KORVEL_SELECTIVITIES_CHILDREN_DOUBLEEXPONENTIAL_H_
