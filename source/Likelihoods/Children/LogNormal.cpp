#include "Likelihoods/Children/LogNormal.h"

#include "Utilities/Logging/Logging.h"
#include "Utilities/RandomNumberGenerator.h"

namespace korvel {
namespace likelihoods {

LogNormal::LogNormal() : CvLikelihood(KORVEL_ORIGIN()) {}

adouble LogNormal::ScoreEntry(const adouble& expected, const adouble& observed, const adouble& error_value,
                              const adouble& process_error, const adouble& delta, const EntryName& entry) {
  const adouble cv = AdjustErrorValue(process_error, error_value);
  // A cv of 0 gives sigma 0, and an observed proportion of 0 has no logarithm: both take their protected values.
  const adouble sigma = PositiveOrProtected(sqrt(log(1.0 + cv * cv)), delta);
  const adouble protected_expected = DeltaProtected(expected, delta);
  const adouble positive_observed = PositiveOrProtected(observed, delta);
  if (!(sigma.value() > 0.0))
    LOG_FATAL() << location() << ": " << Unprotected{"lognormal", entry, "sigma = sqrt(ln(1 + cv^2))", sigma, delta};
  if (!(protected_expected.value() > 0.0))
    LOG_FATAL() << location() << ": " << Unprotected{"lognormal", entry, "the expected value", expected, delta};
  if (!(positive_observed.value() > 0.0))
    LOG_FATAL() << location() << ": " << Unprotected{"lognormal", entry, "the observed value", observed, delta};
  const adouble z = log(positive_observed / protected_expected) / sigma + sigma / 2.0;
  return log(sigma) + 0.5 * (z * z);
}

double LogNormal::Draw(double mean, double cv) const {
  return utilities::RandomNumberGenerator::Instance().lognormal(mean, cv);
}

void LogNormal::SimulateObserved(Comparisons& comparisons) {
  for (auto& year_comparisons : comparisons) {
    LOG_INFO() << "Simulating values for year: " << year_comparisons.first;
    // A cell without a draw holds its delta, so that no category's total is 0 while the delta is positive.
    for (observations::Comparison& comparison : year_comparisons.second)
      comparison.observed = DrawOr(comparison, comparison.delta.value());
    ScaleToCategoryTotals(year_comparisons.second);
  }
}

}  // namespace likelihoods
}  // namespace korvel
