// An estimate with a normal prior of mean mu and standard deviation sigma.
#ifndef KORVEL_ESTIMATES_CHILDREN_NORMALBYSTDEV_H_
#define KORVEL_ESTIMATES_CHILDREN_NORMALBYSTDEV_H_

#include "Estimates/Estimate.h"

namespace korvel {
namespace estimates {

class NormalByStdev : public Estimate {
 public:
  NormalByStdev();
  adouble GetScore() override;

 protected:
  void DoValidate() override;

 private:
  adouble mu_ = 0.0;
  adouble sigma_ = 0.0;
};

}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_CHILDREN_NORMALBYSTDEV_H_
