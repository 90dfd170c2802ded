/*
 * Simulates observations for the binomial kinds. Each entry's trials come from the error value and
 * process error combined in series, and its probability is the expected value. The list form and
 * the comparison form both go through Draw, which differs between them only in returning a count
 * or a proportion.
 */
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
  // The error values and process errors must have one entry per expected value.
  CheckEntries(count, {error_values.size(), process_errors.size()});
  for (std::size_t i = 0; i < count; ++i) {
    // Every error value is checked before any draw, so a bad entry ends the run with observed
    // untouched.
    if (error_values[i].value() < 0.0) {
      LOG_FATAL_FOR(origin_) << location() << ": error_value (" << error_values[i].value()
                             << ") was less than 0.0 when simulating an observed value (i = " << i << ")";
    }
  }

  utilities::RandomNumberGenerator& generator = utilities::RandomNumberGenerator::Instance();
  observed.clear();
  observed.reserve(count);
  EntryName entry;
  // entry.index names the entry in any error raised while drawing.
  for (entry.index = 0; entry.index < count; ++entry.index) {
    const std::size_t i = entry.index;
    observed.push_back(Draw(generator, expected[i], error_values[i], process_errors[i], entry, false));
  }
}

void BinomialLikelihood::SimulateObserved(Comparisons& comparisons) {
  utilities::RandomNumberGenerator& generator = utilities::RandomNumberGenerator::Instance();
  for (auto& year_comparisons : comparisons) {
    if (utilities::Logging::DebugEnabled())
      KORVEL_LOG_RECORD_FOR(kInformation, origin_) << "Simulating values for year: " << year_comparisons.first;
    EntryName entry;
    entry.year = year_comparisons.first;
    for (observations::Comparison& comparison : year_comparisons.second) {
      entry.comparison = &comparison;
      // Comparisons are given proportions (true), while the list form above gets counts (false).
      comparison.observed =
          Draw(generator, comparison.expected, comparison.error_value, comparison.process_error, entry, true);
    }
  }
}

double BinomialLikelihood::Draw(utilities::RandomNumberGenerator& generator, const adouble& expected,
                                const adouble& error_value, const adouble& process_error, const EntryName& entry,
                                bool as_proportion) {
  const double probability = expected.value();
  RequireDrawable(origin_, kind_, entry, "the expected value", probability);
  const std::int64_t trials =
      SimulatedTrials(origin_, kind_, entry, AdjustErrorValue(process_error, error_value).value());
  // Example: E = 0.3 with 0 trials returns 0 without a draw, as does E = 0 with any trials; this
  // also keeps the proportion from dividing by 0 trials.
  if (probability <= 0.0 || trials == 0) return 0.0;
  // Example: E = 0.25 and 20 trials might give 5 successes, returned as 5, or as 0.25 when a
  // proportion is asked for.
  const double successes = generator.binomial(probability, static_cast<double>(trials));
  return as_proportion ? successes / static_cast<double>(trials) : successes;
}

}  // namespace likelihoods
}  // namespace korvel
