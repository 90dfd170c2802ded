/*
 * Scores one observed proportion as the negative log binomial probability of N x observed
 * successes in N trials, N being the error value and process error in series. The log-gamma terms
 * are taken on plain values, so only the expected-value terms carry derivatives. An argument that
 * is not positive, or a protected expected value that is not, ends the run.
 */
#include "Likelihoods/Children/Binomial.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace likelihoods {

Binomial::Binomial() : BinomialLikelihood(KORVEL_ORIGIN(), "binomial") {}

void Binomial::ScoreEntry(const adouble& expected, const adouble& observed, const adouble& error_value,
                          const adouble& process_error, const adouble& delta, const EntryName& entry, adouble& score) {
  // Example: N = 20 and observed 0.25 give 5 successes and 15 failures.
  const double trials = SampleSizeInSeries(process_error.value(), error_value.value());
  const double successes = trials * observed.value();
  const double failures = trials * (1.0 - observed.value());
  const double all_argument = trials + 1.0;
  const double failures_argument = failures + 1.0;
  const double successes_argument = successes + 1.0;
  // Each log-gamma argument must be positive; an observed value above 1 or below 0 can leave the
  // failures or successes argument at or below 0, e.g. N = 20 and observed 1.1 give failures + 1 =
  // -1.
  if (!(all_argument > 0.0))
    LOG_FATAL() << location() << ": " << OutOfLogGamma{"binomial", entry, "N + 1", all_argument, nullptr, error_value};
  if (!(failures_argument > 0.0))
    LOG_FATAL() << location() << ": " << OutOfLogGamma{"binomial",        entry,     "N x (1 - observed) + 1",
                                                       failures_argument, &observed, error_value};
  if (!(successes_argument > 0.0))
    LOG_FATAL() << location() << ": "
                << OutOfLogGamma{"binomial", entry, "N x observed + 1", successes_argument, &observed, error_value};
  // ln(N!) - ln(failures!) - ln(successes!), the log of the binomial coefficient.
  const double log_gammas = LnGamma(all_argument) - LnGamma(failures_argument) - LnGamma(successes_argument);
  adouble log_probability = log_gammas;
  // A count of 0 adds 0 x ln(p) = 0 whatever p is; skipping it keeps a delta of 0 from making 0 x infinity.
  if (successes != 0.0) {
    const adouble protected_expected = DeltaProtected(expected, delta);
    // Tested on the plain value: one that fails makes the score not finite (see Unprotected).
    if (!(protected_expected.value() > 0.0))
      LOG_FATAL() << location() << ": "
                  << Unprotected{"binomial", entry, "the expected value", expected.value(), delta.value()};
    log_probability = log_probability + successes * log(protected_expected);
  }
  if (failures != 0.0) {
    // As for the successes, but with the complement 1 - expected weighted by the failures.
    const adouble protected_complement = DeltaProtected<adouble>(1.0 - expected, delta);
    if (!(protected_complement.value() > 0.0))
      LOG_FATAL() << location() << ": "
                  << Unprotected{"binomial", entry, "1 - the expected value", 1.0 - expected.value(), delta.value()};
    log_probability = log_probability + failures * log(protected_complement);
  }
  // The score is the negative log likelihood, so a smaller score means a better fit.
  score = -log_probability;
}

}  // namespace likelihoods
}  // namespace korvel
