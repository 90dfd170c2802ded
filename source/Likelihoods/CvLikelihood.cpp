#include "Likelihoods/CvLikelihood.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace likelihoods {

adouble CvLikelihood::AdjustErrorValue(const adouble& process_error, const adouble& error_value) {
  return CvInQuadrature(process_error, error_value);
}

void CvLikelihood::SimulateObserved(const std::vector<std::string>&, std::vector<adouble>& observed,
                                    const std::vector<adouble>& expected, const std::vector<adouble>& error_values,
                                    const std::vector<adouble>& process_errors, const adouble&) {
  const std::size_t count = expected.size();
  CheckEntries(count, {error_values.size(), process_errors.size()});
  observed.clear();
  observed.reserve(count);
  EntryName entry;
  for (entry.index = 0; entry.index < count; ++entry.index) {
    const std::size_t i = entry.index;
    observed.push_back(DrawOr(expected[i], error_values[i], process_errors[i], 0.0, entry));
  }
}

void CvLikelihood::SimulateObserved(Comparisons& comparisons) {
  for (auto& year_comparisons : comparisons) {
    if (utilities::Logging::DebugEnabled())
      KORVEL_LOG_RECORD_FOR(kInformation, origin_) << "Simulating values for year: " << year_comparisons.first;
    EntryName entry;
    entry.year = year_comparisons.first;
    for (observations::Comparison& comparison : year_comparisons.second) {
      entry.comparison = &comparison;
      comparison.observed = DrawOr(comparison, 0.0, entry);
    }
  }
}

double CvLikelihood::DrawOr(const adouble& expected, const adouble& error_value, const adouble& process_error,
                            double no_draw, const EntryName& entry) {
  const double mean = expected.value();
  const double cv = AdjustErrorValue(process_error, error_value).value();
  RequireDrawable(entry, "the expected value", mean);
  RequireDrawable(entry, "the cv", cv);
  if (mean <= 0.0 || cv <= 0.0) return no_draw;
  const double value = Draw(mean, cv, entry);
  // A draw far out in the tail of a huge mean can overflow.
  RequireDrawable(entry, "the simulated value", value);
  return value;
}

}  // namespace likelihoods
}  // namespace korvel
