// An estimate with a flat prior between its bounds: it adds nothing to the objective.
#ifndef KORVEL_ESTIMATES_CHILDREN_UNIFORM_H_
#define KORVEL_ESTIMATES_CHILDREN_UNIFORM_H_

#include "Estimates/Estimate.h"

namespace korvel {
namespace estimates {

class Uniform : public Estimate {
 public:
  Uniform();
  adouble GetScore() override;

 protected:
  void DoValidate() override;
};

}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_CHILDREN_UNIFORM_H_
