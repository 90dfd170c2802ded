// The base of every additional prior: one more prior term in the objective function, scored by the method that
// the block chooses.
#ifndef KORVEL_ADDITIONALPRIORS_ADDITIONALPRIOR_H_
#define KORVEL_ADDITIONALPRIORS_ADDITIONALPRIOR_H_

#include "Utilities/Types.h"

#include <string>

#include "BaseClasses/Object.h"

namespace korvel {

class AdditionalPrior : public base::Object {
 public:
  // Binds the keywords every additional prior accepts: label, type and method.
  AdditionalPrior();
  ~AdditionalPrior() override = default;

  // Populates the parameters, runs the type's checks, then chooses the score operation of the method.
  void Validate();
  // An additional prior takes no model value: nothing to build or reset.
  void Build() {}
  void Reset() {}

  // The score of the chosen method.
  adouble GetScore();

 protected:
  virtual void DoValidate() = 0;
  virtual adouble GetRatioScore() = 0;
  virtual adouble GetDifferenceScore() = 0;
  virtual adouble GetMeanScore() = 0;

  // Chosen once when the prior validates; calls the type's override.
  adouble (AdditionalPrior::*score_function_)() = nullptr;
  std::string method_;
};

}  // namespace korvel

#endif  // KORVEL_ADDITIONALPRIORS_ADDITIONALPRIOR_H_
