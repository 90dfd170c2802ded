// Scores each observed value as a lognormal measurement of its expected value with a coefficient of variation.
#ifndef KORVEL_LIKELIHOODS_CHILDREN_LOGNORMAL_H_
#define KORVEL_LIKELIHOODS_CHILDREN_LOGNORMAL_H_

#include "Likelihoods/Likelihood.h"

namespace korvel {
namespace likelihoods {

class LogNormal : public Likelihood {
 public:
  adouble AdjustErrorValue(const adouble& process_error, const adouble& error_value) override;
  void GetScores(std::vector<adouble>& scores, const std::vector<adouble>& expected,
                 const std::vector<adouble>& observed, const std::vector<adouble>& error_values,
                 const std::vector<adouble>& process_errors, adouble delta) override;
  void SimulateObserved(const std::vector<std::string>& keys, std::vector<adouble>& observed,
                        const std::vector<adouble>& expected, const std::vector<adouble>& error_values,
                        const std::vector<adouble>& process_errors, adouble delta) override;
  void SimulateObserved(Comparisons& comparisons) override;
  void GetScores(Comparisons& comparisons) override;

 protected:
  adouble ScoreEntry(const adouble& expected, const adouble& observed, const adouble& error_value,
                     const adouble& process_error, const adouble& delta, const EntryName& entry) override;

 private:
  // A lognormal draw around the expected value, or no_draw when the expected value or the cv is not positive.
  double Draw(const adouble& expected, const adouble& error_value, const adouble& process_error, double no_draw);
};

}  // namespace likelihoods
}  // namespace korvel

#endif  // KORVEL_LIKELIHOODS_CHILDREN_LOGNORMAL_H_
