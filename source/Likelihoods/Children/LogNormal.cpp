#include "Likelihoods/Children/LogNormal.h"

#include "Utilities/Logging/Logging.h"
#include "Utilities/RandomNumberGenerator.h"

namespace korvel {
namespace likelihoods {

adouble LogNormal::AdjustErrorValue(const adouble& process_error, const adouble& error_value) {
  return CvInQuadrature(process_error, error_value);
}

void LogNormal::GetScores(std::vector<adouble>& scores, const std::vector<adouble>& expected,
                          const std::vector<adouble>& observed, const std::vector<adouble>& error_values,
                          const std::vector<adouble>& process_errors, adouble delta) {
  ScoreEach(scores, expected, observed, error_values, process_errors, delta);
}

void LogNormal::GetScores(Comparisons& comparisons) { ScoreEachComparison(comparisons); }

adouble LogNormal::ScoreEntry(const adouble& expected, const adouble& observed, const adouble& error_value,
                              const adouble& process_error, const adouble& delta, const EntryName& entry) {
  const adouble cv = AdjustErrorValue(process_error, error_value);
  // A cv of 0 gives sigma 0, and an observed proportion of 0 has no logarithm: both take their protected values.
  const adouble sigma = PositiveOrProtected(sqrt(log(1.0 + cv * cv)), delta);
  const adouble protected_expected = DeltaProtected(expected, delta);
  const adouble positive_observed = PositiveOrProtected(observed, delta);
  if (!(sigma.value() > 0.0))
    LOG_FATAL() << NotProtectedText("lognormal", entry, "sigma = sqrt(ln(1 + cv^2))", sigma, delta);
  if (!(protected_expected.value() > 0.0))
    LOG_FATAL() << NotProtectedText("lognormal", entry, "the expected value", expected, delta);
  if (!(positive_observed.value() > 0.0))
    LOG_FATAL() << NotProtectedText("lognormal", entry, "the observed value", observed, delta);
  const adouble z = log(positive_observed / protected_expected) / sigma + sigma / 2.0;
  return log(sigma) + 0.5 * (z * z);
}

double LogNormal::Draw(const adouble& expected, const adouble& error_value, const adouble& process_error,
                       double no_draw) {
  const double mean = expected.value();
  const double cv = AdjustErrorValue(process_error, error_value).value();
  if (mean <= 0.0 || cv <= 0.0) return no_draw;
  return utilities::RandomNumberGenerator::Instance().lognormal(mean, cv);
}

void LogNormal::SimulateObserved(const std::vector<std::string>&, std::vector<adouble>& observed,
                                 const std::vector<adouble>& expected, const std::vector<adouble>& error_values,
                                 const std::vector<adouble>& process_errors, adouble) {
  const std::size_t count = expected.size();
  CheckEntries(count, {error_values.size(), process_errors.size()});
  observed.clear();
  observed.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    observed.push_back(Draw(expected[i], error_values[i], process_errors[i], 0.0));
}

void LogNormal::SimulateObserved(Comparisons& comparisons) {
  for (auto& year_comparisons : comparisons) {
    LOG_INFO() << "Simulating values for year: " << year_comparisons.first;
    // A cell without a draw holds its delta, so that no category's total is 0 while the delta is positive.
    for (observations::Comparison& comparison : year_comparisons.second)
      comparison.observed =
          Draw(comparison.expected, comparison.error_value, comparison.process_error, comparison.delta.value());
    ScaleToCategoryTotals(year_comparisons.second);
  }
}

}  // namespace likelihoods
}  // namespace korvel
