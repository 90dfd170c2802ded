#include "Likelihoods/Children/Normal.h"

#include "Utilities/Logging/Logging.h"
#include "Utilities/RandomNumberGenerator.h"

namespace korvel {
namespace likelihoods {

adouble Normal::AdjustErrorValue(const adouble& process_error, const adouble& error_value) {
  return CvInQuadrature(process_error, error_value);
}

void Normal::GetScores(std::vector<adouble>& scores, const std::vector<adouble>& expected,
                       const std::vector<adouble>& observed, const std::vector<adouble>& error_values,
                       const std::vector<adouble>& process_errors, adouble delta) {
  ScoreEach(scores, expected, observed, error_values, process_errors, delta);
}

void Normal::GetScores(Comparisons& comparisons) { ScoreEachComparison(comparisons); }

adouble Normal::ScoreEntry(const adouble& expected, const adouble& observed, const adouble& error_value,
                           const adouble& process_error, const adouble& delta, const EntryName& entry) {
  const adouble sigma = AdjustErrorValue(process_error, error_value) * expected;
  const adouble protected_sigma = DeltaProtected(sigma, delta);
  if (!(protected_sigma.value() > 0.0))
    LOG_FATAL() << NotProtectedText("normal", entry, "the standard deviation cv x expected", sigma, delta);
  // The logarithm takes sigma itself; only a sigma of 0 or below (an expected or error value of 0) would make it
  // infinite, and that one takes the protected value as the divisor does.
  const adouble log_sigma = sigma.value() > 0.0 ? log(sigma) : log(protected_sigma);
  const adouble standardised = (observed - expected) / protected_sigma;
  return log_sigma + 0.5 * (standardised * standardised);
}

double Normal::Draw(const adouble& expected, const adouble& error_value, const adouble& process_error) {
  const double mean = expected.value();
  const double cv = AdjustErrorValue(process_error, error_value).value();
  if (mean <= 0.0 || cv <= 0.0) return 0.0;
  return utilities::RandomNumberGenerator::Instance().normal(mean, mean * cv);
}

void Normal::SimulateObserved(const std::vector<std::string>&, std::vector<adouble>& observed,
                              const std::vector<adouble>& expected, const std::vector<adouble>& error_values,
                              const std::vector<adouble>& process_errors, adouble) {
  const std::size_t count = expected.size();
  CheckEntries(count, {error_values.size(), process_errors.size()});
  observed.clear();
  observed.reserve(count);
  for (std::size_t i = 0; i < count; ++i) observed.push_back(Draw(expected[i], error_values[i], process_errors[i]));
}

void Normal::SimulateObserved(Comparisons& comparisons) {
  for (auto& year_comparisons : comparisons) {
    LOG_INFO() << "Simulating values for year: " << year_comparisons.first;
    for (observations::Comparison& comparison : year_comparisons.second)
      comparison.observed = Draw(comparison.expected, comparison.error_value, comparison.process_error);
  }
}

}  // namespace likelihoods
}  // namespace korvel
