#include "Likelihoods/Children/Binomial.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace likelihoods {

Binomial::Binomial() : BinomialLikelihood(KORVEL_ORIGIN()) {}

adouble Binomial::ScoreEntry(const adouble& expected, const adouble& observed, const adouble& error_value,
                             const adouble& process_error, const adouble& delta, const EntryName& entry) {
  const adouble trials = AdjustErrorValue(process_error, error_value);
  const adouble successes = trials * observed;
  const adouble failures = trials * (1.0 - observed);
  const adouble all_argument = trials + 1.0;
  const adouble failures_argument = failures + 1.0;
  const adouble successes_argument = successes + 1.0;
  if (!(all_argument.value() > 0.0))
    LOG_FATAL() << location() << ": " << OutOfLogGamma{"binomial", entry, "N + 1", all_argument, nullptr, error_value};
  if (!(failures_argument.value() > 0.0))
    LOG_FATAL() << location() << ": " << OutOfLogGamma{"binomial",        entry,     "N x (1 - observed) + 1",
                                                       failures_argument, &observed, error_value};
  if (!(successes_argument.value() > 0.0))
    LOG_FATAL() << location() << ": "
                << OutOfLogGamma{"binomial", entry, "N x observed + 1", successes_argument, &observed, error_value};

  adouble log_probability = LnGamma(all_argument) - LnGamma(failures_argument) - LnGamma(successes_argument);
  // A count of 0 adds 0 x ln(p) = 0 whatever p is; skipping it keeps a delta of 0 from making 0 x infinity.
  if (successes.value() != 0.0) {
    const adouble protected_expected = DeltaProtected(expected, delta);
    if (!(protected_expected.value() > 0.0))
      LOG_FATAL() << location() << ": " << Unprotected{"binomial", entry, "the expected value", expected, delta};
    log_probability = log_probability + successes * log(protected_expected);
  }
  if (failures.value() != 0.0) {
    const adouble protected_complement = DeltaProtected(1.0 - expected, delta);
    if (!(protected_complement.value() > 0.0))
      LOG_FATAL() << location() << ": "
                  << Unprotected{"binomial", entry, "1 - the expected value", 1.0 - expected, delta};
    log_probability = log_probability + failures * log(protected_complement);
  }
  return -log_probability;
}

}  // namespace likelihoods
}  // namespace korvel
