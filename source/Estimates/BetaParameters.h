// The checks that a beta distribution on [a, b] with mean mu and standard deviation sigma exists, for the beta prior
// of an estimate and for the beta additional prior.
#ifndef KORVEL_ESTIMATES_BETAPARAMETERS_H_
#define KORVEL_ESTIMATES_BETAPARAMETERS_H_

#include "Utilities/Types.h"

#include "BaseClasses/Object.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace estimates {

// Ends the run at the first failure, located at the owner's keyword and raised for caller: sigma not above 0, b not
// above a, then sigma too large for both shape parameters to be positive.
void ValidateBetaParameters(const base::Object& owner, const adouble& mu, const adouble& sigma, const adouble& a,
                            const adouble& b, const utilities::logging::Origin& caller);

}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_BETAPARAMETERS_H_
