#include "Likelihoods/Children/Normal.h"

#include "Utilities/Logging/Logging.h"
#include "Utilities/Math/Recorded.h"
#include "Utilities/RandomNumberGenerator.h"

namespace korvel {
namespace likelihoods {

Normal::Normal() : CvLikelihood(KORVEL_ORIGIN(), "normal") {}

void Normal::ScoreEntry(const adouble& expected, const adouble& observed, const adouble& error_value,
                        const adouble& process_error, const adouble& delta, const EntryName& entry, adouble& score) {
  const adouble sigma = CvInQuadrature(process_error.value(), error_value.value()) * expected;
  const adouble protected_sigma = DeltaProtected(sigma, delta);
  // Tested on the plain value: one that fails makes the score not finite (see Unprotected).
  if (!(protected_sigma.value() > 0.0))
    LOG_FATAL() << location() << ": "
                << Unprotected{"normal", entry, "the standard deviation cv x expected", sigma.value(), delta.value()};
  // The logarithm takes sigma itself; only a sigma of 0 or below (an expected or error value of 0) would make it
  // infinite, and that one takes the protected value as the divisor does.
  const adouble log_sigma = log(utilities::math::WherePositive(sigma, sigma, protected_sigma));
  const adouble standardised = (observed.value() - expected) / protected_sigma;
  score = log_sigma + 0.5 * (standardised * standardised);
}

double Normal::Draw(double mean, double cv, const EntryName& entry) const {
  const double sigma = mean * cv;
  RequireDrawable(entry, "the standard deviation cv x expected", sigma);
  return utilities::RandomNumberGenerator::Instance().normal(mean, sigma);
}

}  // namespace likelihoods
}  // namespace korvel
