// The parameters of a beta distribution on [a, b] with mean mu and standard deviation sigma, bound and checked alike
// for the beta prior of an estimate and for the beta additional prior.
#ifndef KORVEL_ESTIMATES_BETAPARAMETERS_H_
#define KORVEL_ESTIMATES_BETAPARAMETERS_H_

#include "Utilities/Types.h"

#include "BaseClasses/Object.h"
#include "ParameterList/ParameterList.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace estimates {

struct BetaParameters {
  adouble mu = 0.0;
  adouble sigma = 0.0;
  adouble a = 0.0;
  adouble b = 0.0;

  // "mu", "sigma", "a" and "b", each a required single value, through bind(keyword, value, description).
  template <typename BindOne>
  void Bind(BindOne bind) {
    bind("mu", &mu, "The mean of the beta distribution, between a and b");
    bind("sigma", &sigma, "The standard deviation of the beta distribution, above 0 and below sqrt((mu - a) (b - mu))");
    bind("a", &a, "The lower end of the beta distribution's range");
    bind("b", &b, "The upper end of the beta distribution's range, above a");
  }
  // Ends the run at the first failure, located at the owner's keyword and raised for caller: sigma not above 0, b
  // not above a, mu not strictly between a and b, then sigma too large for both shape parameters to be positive.
  void Validate(const base::Object& owner, const utilities::logging::Origin& caller) const;

  // On the values: the count n = (mu - a)(b - mu) / sigma^2 - 1 and the two shape parameters, m n at a and
  // (1 - m) n at b, with m = (mu - a) / (b - a). The density near an end goes as the distance to it raised to the
  // power of its shape parameter less 1.
  double Count() const;
  double ShapeAtA() const;
  double ShapeAtB() const;
};

}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_BETAPARAMETERS_H_
