// An estimate with a normal prior of mean mu and standard deviation mu x cv.
#ifndef KORVEL_ESTIMATES_CHILDREN_NORMAL_H_
#define KORVEL_ESTIMATES_CHILDREN_NORMAL_H_

#include "Estimates/Estimate.h"

namespace korvel {
namespace estimates {

class Normal : public Estimate {
 public:
  Normal();
  adouble GetScore() override;

 protected:
  void DoValidate() override;

 private:
  adouble mu_ = 0.0;
  adouble cv_ = 0.0;
};

}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_CHILDREN_NORMAL_H_
