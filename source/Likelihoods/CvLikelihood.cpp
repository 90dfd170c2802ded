#include "Likelihoods/CvLikelihood.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace likelihoods {
namespace {

// Draws of one value before a simulation gives up finding one above 0. A normal draw of a positive mean is above 0
// at least every second time, and a lognormal draw always is unless it underflows.
constexpr unsigned kMaxDraws = 1000;

}  // namespace

adouble CvLikelihood::AdjustErrorValue(const adouble& process_error, const adouble& error_value) {
  return CvInQuadrature(process_error, error_value);
}

void CvLikelihood::SimulateObserved(const std::vector<std::string>&, std::vector<adouble>& observed,
                                    const std::vector<adouble>& expected, const std::vector<adouble>& error_values,
                                    const std::vector<adouble>& process_errors, const adouble& delta) {
  const std::size_t count = expected.size();
  CheckEntries(count, {error_values.size(), process_errors.size()});
  observed.clear();
  observed.reserve(count);
  EntryName entry;
  for (entry.index = 0; entry.index < count; ++entry.index) {
    const std::size_t i = entry.index;
    observed.push_back(DrawOrDelta(expected[i], error_values[i], process_errors[i], delta, entry));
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
      comparison.observed = DrawOrDelta(comparison, entry);
    }
  }
}

double CvLikelihood::DrawOrDelta(const adouble& expected, const adouble& error_value, const adouble& process_error,
                                 const adouble& delta, const EntryName& entry) {
  const double mean = expected.value();
  const double cv = AdjustErrorValue(process_error, error_value).value();
  RequireDrawable(entry, "the expected value", mean);
  RequireDrawable(entry, "the cv", cv);
  if (mean <= 0.0 || cv <= 0.0) {
    // Written back, a 0 would be refused by the observation that reads it, as every value of 0 or below is.
    if (!(delta.value() > 0.0))
      LOG_FATAL_FOR(origin_) << location() << ": "
                             << NoValueAboveZero{kind_, entry, mean <= 0.0 ? "the expected value" : "the cv",
                                                 mean <= 0.0 ? mean : cv};
    return delta.value();
  }
  for (unsigned draw = 0; draw < kMaxDraws; ++draw) {
    const double value = Draw(mean, cv, entry);
    // A draw far out in the tail of a huge mean can overflow.
    RequireDrawable(entry, "the simulated value", value);
    if (value > 0.0) return value;
  }
  LOG_FATAL_FOR(origin_) << location() << ": The " << kind_ << " likelihood cannot simulate " << entry << ": "
                         << kMaxDraws << " draws around the expected value (" << mean << ") with the cv (" << cv
                         << ") all came out at 0 or below, and the observation holds only values above 0";
  return delta.value();
}

}  // namespace likelihoods
}  // namespace korvel
