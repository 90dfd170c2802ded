// The likelihood "none": every score is 0 and no observed value is drawn.
#ifndef KORVEL_LIKELIHOODS_CHILDREN_PSEUDO_H_
#define KORVEL_LIKELIHOODS_CHILDREN_PSEUDO_H_

#include "Likelihoods/Likelihood.h"

namespace korvel {
namespace likelihoods {

class Pseudo : public Likelihood {
 public:
  // The comparison form of GetScores stays the base's: it leaves every score as it was.
  using Likelihood::GetScores;

  adouble AdjustErrorValue(const adouble& process_error, const adouble& error_value) override;
  // scores ends with exactly one 0 per expected value, whatever it held.
  void GetScores(std::vector<adouble>& scores, const std::vector<adouble>& expected,
                 const std::vector<adouble>& observed, const std::vector<adouble>& error_values,
                 const std::vector<adouble>& process_errors, const adouble& delta) override;
  // Leaves the configured observed values as they are.
  void SimulateObserved(const std::vector<std::string>& keys, std::vector<adouble>& observed,
                        const std::vector<adouble>& expected, const std::vector<adouble>& error_values,
                        const std::vector<adouble>& process_errors, const adouble& delta) override;
  // Sets every observed value to 0.
  void SimulateObserved(Comparisons& comparisons) override;
};

}  // namespace likelihoods
}  // namespace korvel

#endif  // KORVEL_LIKELIHOODS_CHILDREN_PSEUDO_H_
