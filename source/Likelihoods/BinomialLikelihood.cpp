#include "Likelihoods/BinomialLikelihood.h"

#include <cmath>

#include "Utilities/RandomNumberGenerator.h"

namespace korvel {
namespace likelihoods {

adouble BinomialLikelihood::AdjustErrorValue(const adouble& process_error, const adouble& error_value) {
  return SampleSizeInSeries(process_error, error_value);
}

void BinomialLikelihood::SimulateObserved(const std::vector<std::string>&, std::vector<adouble>& observed,
                                          const std::vector<adouble>& expected,
                                          const std::vector<adouble>& error_values,
                                          const std::vector<adouble>& process_errors, const adouble&) {
  const std::size_t count = expected.size();
  CheckEntries(count, {error_values.size(), process_errors.size()});
  for (std::size_t i = 0; i < count; ++i) {
    if (error_values[i].value() < 0.0) {
      LOG_FATAL_FOR(origin_) << location() << ": error_value (" << error_values[i]
                             << ") was less than 0.0 when simulating an observed value (i = " << i << ")";
    }
  }

  utilities::RandomNumberGenerator& generator = utilities::RandomNumberGenerator::Instance();
  observed.clear();
  observed.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const double trials = AdjustErrorValue(process_errors[i], error_values[i]).value();
    const double probability = expected[i].value();
    observed.push_back(probability <= 0.0 || trials <= 0.0 ? 0.0 : generator.binomial(probability, trials));
  }
}

void BinomialLikelihood::SimulateObserved(Comparisons& comparisons) {
  utilities::RandomNumberGenerator& generator = utilities::RandomNumberGenerator::Instance();
  for (auto& year_comparisons : comparisons) {
    if (utilities::Logging::DebugEnabled())
      KORVEL_LOG_RECORD_FOR(kInformation, origin_) << "Simulating values for year: " << year_comparisons.first;
    for (observations::Comparison& comparison : year_comparisons.second) {
      const double trials = std::ceil(AdjustErrorValue(comparison.process_error, comparison.error_value).value());
      const double probability = comparison.expected.value();
      comparison.observed =
          probability <= 0.0 || trials <= 0.0 ? 0.0 : generator.binomial(probability, trials) / trials;
    }
  }
}

}  // namespace likelihoods
}  // namespace korvel
