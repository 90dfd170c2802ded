#include "Likelihoods/Children/BinomialApprox.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace likelihoods {

adouble BinomialApprox::AdjustErrorValue(const adouble& process_error, const adouble& error_value) {
  return SampleSizeInSeries(process_error, error_value);
}

void BinomialApprox::GetScores(std::vector<adouble>& scores, const std::vector<adouble>& expected,
                               const std::vector<adouble>& observed, const std::vector<adouble>& error_values,
                               const std::vector<adouble>& process_errors, adouble delta) {
  ScoreEach(scores, expected, observed, error_values, process_errors, delta);
}

void BinomialApprox::GetScores(Comparisons& comparisons) { ScoreEachComparison(comparisons); }

adouble BinomialApprox::ScoreEntry(const adouble& expected, const adouble& observed, const adouble& error_value,
                                   const adouble& process_error, const adouble& delta, const EntryName& entry) {
  // A sample size of 0 or below would divide by 0 or take the root of a negative number.
  const adouble trials = PositiveOrProtected(AdjustErrorValue(process_error, error_value), delta);
  if (!(trials.value() > 0.0))
    LOG_FATAL() << NotProtectedText("binomial_approx", entry, "the sample size N", trials, delta);
  const adouble sigma = sqrt(DeltaProtected(expected, delta) * DeltaProtected(1.0 - expected, delta) / trials);
  if (!(sigma.value() > 0.0))
    LOG_FATAL() << NotProtectedText("binomial_approx", entry, "sigma = sqrt(expected x (1 - expected) / N)", sigma,
                                    delta);
  const adouble standardised = (observed - expected) / sigma;
  return log(sigma) + 0.5 * (standardised * standardised);
}

void BinomialApprox::SimulateObserved(const std::vector<std::string>&, std::vector<adouble>& observed,
                                      const std::vector<adouble>& expected, const std::vector<adouble>& error_values,
                                      const std::vector<adouble>& process_errors, adouble) {
  const std::size_t count = expected.size();
  CheckEntries(count, {error_values.size(), process_errors.size()});
  const std::size_t negative = FirstNegative(error_values, count);
  if (negative < count)
    LOG_FATAL() << location() << ": error_value (" << error_values[negative]
                << ") was less than 0.0 when simulating an observed value (i = " << negative << ")";
  DrawBinomialCounts(observed, expected, error_values, process_errors);
}

void BinomialApprox::SimulateObserved(Comparisons& comparisons) {
  for (auto& year_comparisons : comparisons) {
    LOG_INFO() << "Simulating values for year: " << year_comparisons.first;
    DrawBinomialProportions(year_comparisons.second);
  }
}

}  // namespace likelihoods
}  // namespace korvel
