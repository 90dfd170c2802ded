// One observed and expected pair of an observation, with what its likelihood needs to score or simulate it.
#ifndef KORVEL_OBSERVATIONS_COMPARISON_H_
#define KORVEL_OBSERVATIONS_COMPARISON_H_

#include "Utilities/Types.h"

#include <string>

namespace korvel {
namespace observations {

struct Comparison {
  // The category collection the pair belongs to: category names joined by "+".
  std::string category;
  // 0 for abundance and biomass.
  int age = 0;
  // For abundance and biomass a copy for the reports, set apart from the tape: no recorded operation may read it
  // (see IndexObservation::SaveComparisons).
  adouble expected = 0.0;
  // Replaced by the simulated value in a simulation run.
  adouble observed = 0.0;
  // Coefficient of variation or effective sample size, as the likelihood reads it.
  adouble error_value = 0.0;
  adouble process_error = 0.0;
  // Keeps likelihood terms finite where a value would otherwise reach 0.
  adouble delta = 0.0;
  // 0 when saved; written by the likelihoods that score comparisons; for abundance and biomass set apart from the
  // tape as expected is.
  adouble score = 0.0;
};

}  // namespace observations
}  // namespace korvel

#endif  // KORVEL_OBSERVATIONS_COMPARISON_H_
