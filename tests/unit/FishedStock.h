// A small fished stock for the tests that tape the model's objective: six years (2000 to 2005) of one category at
// ages 1 to 6 with a plus group and an equilibrium start, constant recruitment, natural mortality 0.2, a fishery
// taking the catches 100 to 300 through a logistic selectivity (capped by u_max 0.9, with a penalty), the
// selectivity "flat" and the catchability "survey_q"; four estimates: r0 on the log scale, q (with a lognormal
// prior), and the fishery's a50 and ato95. A test adds the observations it needs.
#ifndef KORVEL_TESTS_UNIT_FISHEDSTOCK_H_
#define KORVEL_TESTS_UNIT_FISHEDSTOCK_H_

#include <string>
#include <vector>

#include "ModelFixture.h"

namespace korvel {
namespace testing {

// The stock's blocks followed by the test's own.
inline std::vector<std::string> FishedStock(const std::vector<std::string>& observations) {
  std::vector<std::string> lines = MinimalModel()
                                       .Years(2000, 2005)
                                       .Ages(1, 6)
                                       .ModelLine("age_plus true")
                                       .ModelLine("initialisation_phases equilibrium")
                                       .Then({
                                           "@initialisation_phase equilibrium",
                                           "type iterative",
                                           "years 30",
                                           "exclude_processes fishing",
                                           "@time_step one",
                                           "processes recruitment mortality fishing ageing",
                                           "@recruitment recruitment",
                                           "type constant",
                                           "categories male",
                                           "proportions 1",
                                           "age 1",
                                           "r0 1000",
                                           "@ageing ageing",
                                           "categories male",
                                           "@mortality mortality",
                                           "type constant_rate",
                                           "categories male",
                                           "m 0.2",
                                           "selectivities flat",
                                           "@mortality fishing",
                                           "type event_biomass",
                                           "categories male",
                                           "selectivities fishery",
                                           "years 2000:2005",
                                           "catches 100 150 200 250 300 300",
                                           "u_max 0.9",
                                           "penalty catch_penalty",
                                           "@penalty catch_penalty",
                                           "type process",
                                           "multiplier 1",
                                           "@selectivity flat",
                                           "type constant",
                                           "c 1",
                                           "@selectivity fishery",
                                           "type logistic",
                                           "a50 3",
                                           "ato95 1.5",
                                           "@catchability survey_q",
                                           "q 0.002",
                                           "@estimate process[recruitment].r0",
                                           "type uniform",
                                           "lower_bound 5",
                                           "upper_bound 9",
                                           "transformation log",
                                           "@estimate catchability[survey_q].q",
                                           "type lognormal",
                                           "mu 0.002",
                                           "cv 0.5",
                                           "lower_bound 1e-5",
                                           "upper_bound 0.1",
                                           "@estimate selectivity[fishery].a50",
                                           "type uniform",
                                           "lower_bound 1",
                                           "upper_bound 6",
                                           "@estimate selectivity[fishery].ato95",
                                           "type uniform",
                                           "lower_bound 0.5",
                                           "upper_bound 5",
                                       });
  lines.insert(lines.end(), observations.begin(), observations.end());
  return lines;
}

}  // namespace testing
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_FISHEDSTOCK_H_
