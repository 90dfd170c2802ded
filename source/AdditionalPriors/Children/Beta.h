// A beta distribution on the interval from a to b with mean mu and standard deviation sigma; its parameters are
// checked so that the distribution exists, and every method scores 0.
#ifndef KORVEL_ADDITIONALPRIORS_CHILDREN_BETA_H_
#define KORVEL_ADDITIONALPRIORS_CHILDREN_BETA_H_

#include "Utilities/Types.h"

#include "AdditionalPriors/AdditionalPrior.h"
#include "Estimates/BetaParameters.h"

namespace korvel {
namespace additionalpriors {

class Beta : public AdditionalPrior {
 public:
  Beta();
  ~Beta() override = default;

 protected:
  void DoValidate() override;
  adouble GetRatioScore() override { return GetZeroScore(); }
  adouble GetDifferenceScore() override { return GetZeroScore(); }
  adouble GetMeanScore() override { return GetZeroScore(); }

 private:
  // The one body of all three methods.
  static adouble GetZeroScore() { return 0.0; }

  estimates::BetaParameters beta_;
};

}  // namespace additionalpriors
}  // namespace korvel

#endif  // KORVEL_ADDITIONALPRIORS_CHILDREN_BETA_H_
