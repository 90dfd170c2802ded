/*
 * Implements the "none" likelihood. The list score form fills scores with zeros, and the list
 * simulation leaves observed untouched. The comparison simulation writes 0 into each observed
 * value, year by year.
 */
#include "Likelihoods/Children/Pseudo.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace likelihoods {

// Both arguments are ignored: the working error value is 0 for any input.
adouble Pseudo::AdjustErrorValue(const adouble&, const adouble&) { return 0.0; }

void Pseudo::GetScores(std::vector<adouble>& scores, const std::vector<adouble>& expected, const std::vector<adouble>&,
                       const std::vector<adouble>&, const std::vector<adouble>&, const adouble&) {
  scores.assign(expected.size(), 0.0);
}

void Pseudo::SimulateObserved(const std::vector<std::string>&, std::vector<adouble>&, const std::vector<adouble>&,
                              const std::vector<adouble>&, const std::vector<adouble>&, const adouble&) {}

void Pseudo::SimulateObserved(Comparisons& comparisons) {
  for (auto& year_comparisons : comparisons) {
    LOG_INFO() << "Simulating values for year: " << year_comparisons.first;
    // The zeros are not passed through ScaleToYearTotal; a year totalling 0 would be left
    // unchanged by it anyway.
    for (observations::Comparison& comparison : year_comparisons.second) comparison.observed = 0.0;
  }
}

}  // namespace likelihoods
}  // namespace korvel
