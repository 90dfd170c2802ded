// A model with one estimated r0 and one estimated catchability whose best fit is known in closed form, for the
// minimiser tests to add minimiser blocks to and estimate.
#ifndef KORVEL_TESTS_UNIT_MINIMISERS_MINIMISERFIXTURE_H_
#define KORVEL_TESTS_UNIT_MINIMISERS_MINIMISERFIXTURE_H_

#include <cmath>
#include <string>
#include <vector>

#include "Minimisers/Manager.h"
#include "Minimisers/Minimiser.h"
#include "ModelFixture.h"

namespace korvel {
namespace testing {

// Reaches the Hessian that a search would write.
class MinimiserAccess : public Minimiser {
 public:
  static Hessian& HessianOf(Minimiser& minimiser) { return minimiser.*&MinimiserAccess::hessian_; }
};

class MinimiserFixture : public ModelFixture {
 protected:
  // One year, one age: r0 fish recruit and are seen at the end of the step by a survey with catchability q
  // (observed 250, cv 0.2) and by a census with catchability 1 (observed 1000, cv 0.3), both lognormal. With
  // sigma^2 = ln(1 + cv^2), each score ln(sigma) + z^2 / 2 is least at z = 0, where the expected value is
  // observed x exp(sigma^2 / 2): r0 = 1000 exp(ln(1.09) / 2) and q = 250 exp(ln(1.04) / 2) / r0.
  static std::vector<std::string> FitLines(const std::string& r0 = "600", const std::string& r0_bounds = "100 5000",
                                           const std::string& r0_transformation = "") {
    std::vector<std::string> lines = MinimalModel()
                                         .Years(2000, 2000)
                                         .Ages(1, 1)
                                         .Then({
                                             "@time_step one",
                                             "processes recruitment",
                                             "@recruitment recruitment",
                                             "type constant",
                                             "categories male",
                                             "proportions 1",
                                             "age 1",
                                             "r0 " + r0,
                                             "@selectivity flat",
                                             "type constant",
                                             "c 1",
                                             "@catchability survey_q",
                                             "q 0.5",
                                             "@catchability absolute",
                                             "q 1",
                                             "@observation survey",
                                             "type abundance",
                                             "time_step one",
                                             "time_step_proportion 1",
                                             "likelihood lognormal",
                                             "categories male",
                                             "selectivities flat",
                                             "catchability survey_q",
                                             "years 2000",
                                             "obs 250",
                                             "error_value 0.2",
                                             "@observation census",
                                             "type abundance",
                                             "time_step one",
                                             "time_step_proportion 1",
                                             "likelihood lognormal",
                                             "categories male",
                                             "selectivities flat",
                                             "catchability absolute",
                                             "years 2000",
                                             "obs 1000",
                                             "error_value 0.3",
                                             "@estimate process[recruitment].r0",
                                             "type uniform",
                                             "lower_bound " + r0_bounds.substr(0, r0_bounds.find(' ')),
                                             "upper_bound " + r0_bounds.substr(r0_bounds.find(' ') + 1),
                                             "@estimate survey_q",
                                             "type uniform",
                                             "parameter catchability[survey_q].q",
                                             "lower_bound 0.01",
                                             "upper_bound 1",
                                         });
    if (!r0_transformation.empty()) lines.insert(lines.end() - 5, "transformation " + r0_transformation);
    return lines;
  }
  static double BestR0() { return 1000.0 * std::exp(std::log(1.09) / 2.0); }
  static double BestQ() { return 250.0 * std::exp(std::log(1.04) / 2.0) / BestR0(); }

  static Minimiser& Active() { return *minimisers::Manager::Instance().active_minimiser(); }
};

}  // namespace testing
}  // namespace korvel

#endif  // KORVEL_TESTS_UNIT_MINIMISERS_MINIMISERFIXTURE_H_
