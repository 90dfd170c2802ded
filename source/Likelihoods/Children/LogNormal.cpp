#include "Likelihoods/Children/LogNormal.h"

#include <cmath>

#include "Utilities/Logging/Logging.h"
#include "Utilities/RandomNumberGenerator.h"

namespace korvel {
namespace likelihoods {

LogNormal::LogNormal() : CvLikelihood(KORVEL_ORIGIN(), "lognormal") {}

void LogNormal::ScoreEntry(const adouble& expected, const adouble& observed, const adouble& error_value,
                           const adouble& process_error, const adouble& delta, const EntryName& entry, adouble& score) {
  const double plain_delta = delta.value();
  const double cv = CvInQuadrature(process_error.value(), error_value.value());
  // A cv of 0 gives sigma 0, and an observed proportion of 0 has no logarithm: both take their protected values.
  const double sigma = PositiveOrProtected(utilities::RandomNumberGenerator::LognormalSigma(cv), plain_delta);
  const double positive_observed = PositiveOrProtected(observed.value(), plain_delta);
  const adouble protected_expected = DeltaProtected(expected, delta);
  if (!(sigma > 0.0))
    LOG_FATAL() << location() << ": "
                << Unprotected{"lognormal", entry, "sigma = sqrt(ln(1 + cv^2))", sigma, plain_delta};
  // Tested on the plain value: one that fails makes the score not finite (see Unprotected).
  if (!(protected_expected.value() > 0.0))
    LOG_FATAL() << location() << ": "
                << Unprotected{"lognormal", entry, "the expected value", expected.value(), plain_delta};
  if (!(positive_observed > 0.0))
    LOG_FATAL() << location() << ": "
                << Unprotected{"lognormal", entry, "the observed value", observed.value(), plain_delta};
  // The library divides by a plain number as it multiplies by its reciprocal; sigma is held as an active value so
  // that the quotient is the true one.
  const adouble active_sigma = sigma;
  const adouble z = log(positive_observed / protected_expected) / active_sigma + sigma / 2.0;
  score = std::log(sigma) + 0.5 * (z * z);
}

double LogNormal::Draw(double mean, double cv, const EntryName& entry) const {
  RequireDrawable(entry, "sigma = sqrt(ln(1 + cv^2))", utilities::RandomNumberGenerator::LognormalSigma(cv));
  return utilities::RandomNumberGenerator::Instance().lognormal(mean, cv);
}

void LogNormal::SimulateObserved(Comparisons& comparisons) {
  for (auto& year_comparisons : comparisons) {
    LOG_INFO() << "Simulating values for year: " << year_comparisons.first;
    // A cell without a draw holds its delta, so that no cell is 0 and the year's total is not.
    EntryName entry;
    entry.year = year_comparisons.first;
    for (observations::Comparison& comparison : year_comparisons.second) {
      entry.comparison = &comparison;
      comparison.observed = DrawOrDelta(comparison, entry);
    }
    // The expected proportions sum to 1 over every collection of the year, and the score compares the observed
    // ones with them cell by cell: the draws are scaled alike, so that a year of two collections keeps the share
    // of each that the model expects.
    ScaleToYearTotal(year_comparisons.second);
  }
}

}  // namespace likelihoods
}  // namespace korvel
