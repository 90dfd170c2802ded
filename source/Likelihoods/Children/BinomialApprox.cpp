#include "Likelihoods/Children/BinomialApprox.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace likelihoods {

BinomialApprox::BinomialApprox() : BinomialLikelihood(KORVEL_ORIGIN(), "binomial_approx") {}

void BinomialApprox::ScoreEntry(const adouble& expected, const adouble& observed, const adouble& error_value,
                                const adouble& process_error, const adouble& delta, const EntryName& entry,
                                adouble& score) {
  // A sample size of 0 or below would divide by 0 or take the root of a negative number.
  const adouble trials = PositiveOrProtected(AdjustErrorValue(process_error, error_value), delta);
  if (!(trials.value() > 0.0))
    LOG_FATAL() << location() << ": "
                << Unprotected{"binomial_approx", entry, "the sample size N", trials.value(), delta.value()};
  const adouble sigma = sqrt(DeltaProtected(expected, delta) * DeltaProtected<adouble>(1.0 - expected, delta) / trials);
  // Tested on the plain value: one that fails makes the score not finite (see Unprotected).
  if (!(sigma.value() > 0.0))
    LOG_FATAL() << location() << ": "
                << Unprotected{"binomial_approx", entry, "sigma = sqrt(expected x (1 - expected) / N)", sigma.value(),
                               delta.value()};
  const adouble standardised = (observed.value() - expected) / sigma;
  score = log(sigma) + 0.5 * (standardised * standardised);
}

}  // namespace likelihoods
}  // namespace korvel
