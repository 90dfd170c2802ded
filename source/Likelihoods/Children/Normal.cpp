#include "Likelihoods/Children/Normal.h"

#include "Utilities/Logging/Logging.h"
#include "Utilities/RandomNumberGenerator.h"

namespace korvel {
namespace likelihoods {

Normal::Normal() : CvLikelihood(KORVEL_ORIGIN()) {}

adouble Normal::ScoreEntry(const adouble& expected, const adouble& observed, const adouble& error_value,
                           const adouble& process_error, const adouble& delta, const EntryName& entry) {
  const adouble sigma = AdjustErrorValue(process_error, error_value) * expected;
  const adouble protected_sigma = DeltaProtected(sigma, delta);
  if (!(protected_sigma.value() > 0.0))
    LOG_FATAL() << location() << ": "
                << Unprotected{"normal", entry, "the standard deviation cv x expected", sigma, delta};
  // The logarithm takes sigma itself; only a sigma of 0 or below (an expected or error value of 0) would make it
  // infinite, and that one takes the protected value as the divisor does.
  const adouble log_sigma = sigma.value() > 0.0 ? log(sigma) : log(protected_sigma);
  const adouble standardised = (observed - expected) / protected_sigma;
  return log_sigma + 0.5 * (standardised * standardised);
}

double Normal::Draw(double mean, double cv) const {
  return utilities::RandomNumberGenerator::Instance().normal(mean, mean * cv);
}

}  // namespace likelihoods
}  // namespace korvel
