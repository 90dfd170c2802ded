/*
 * Drives both score forms of the per-entry likelihoods. Each walks its entries in order and fills
 * an EntryName that locates the entry for error messages. It then calls the kind's ScoreEntry,
 * which writes the score in place.
 */
#include "Likelihoods/EntryLikelihood.h"

namespace korvel {
namespace likelihoods {

void EntryLikelihood::GetScores(std::vector<adouble>& scores, const std::vector<adouble>& expected,
                                const std::vector<adouble>& observed, const std::vector<adouble>& error_values,
                                const std::vector<adouble>& process_errors, const adouble& delta) {
  const std::size_t count = expected.size();
  CheckEntries(count, {observed.size(), error_values.size(), process_errors.size()});
  // Scores are appended, not replaced, so the reserve adds to what the caller already holds.
  // CheckEntries has already ended the run if any list is shorter than expected.
  scores.reserve(scores.size() + count);
  EntryName entry;
  for (entry.index = 0; entry.index < count; ++entry.index) {
    const std::size_t i = entry.index;
    // The slot is created first and ScoreEntry writes into scores.back(), so no temporary score is
    // copied.
    scores.emplace_back();
    ScoreEntry(expected[i], observed[i], error_values[i], process_errors[i], delta, entry, scores.back());
  }
}

void EntryLikelihood::GetScores(Comparisons& comparisons) {
  // One EntryName serves every year: year and comparison are overwritten before each call. Because
  // comparison is non-null, messages name the comparison rather than the index.
  EntryName entry;
  for (auto& year_comparisons : comparisons) {
    entry.year = year_comparisons.first;
    for (observations::Comparison& comparison : year_comparisons.second) {
      entry.comparison = &comparison;
      ScoreEntry(comparison.expected, comparison.observed, comparison.error_value, comparison.process_error,
                 comparison.delta, entry, comparison.score);
    }
  }
}

}  // namespace likelihoods
}  // namespace korvel
