// Scores each observed value as a normal measurement of its expected value, with standard deviation cv x expected.
#ifndef KORVEL_LIKELIHOODS_CHILDREN_NORMAL_H_
#define KORVEL_LIKELIHOODS_CHILDREN_NORMAL_H_

#include "Likelihoods/Likelihood.h"

namespace korvel {
namespace likelihoods {

class Normal : public Likelihood {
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
  // 0 when the expected value or the cv is not positive, else a normal draw around the expected value.
  double Draw(const adouble& expected, const adouble& error_value, const adouble& process_error);
};

}  // namespace likelihoods
}  // namespace korvel

#endif  // KORVEL_LIKELIHOODS_CHILDREN_NORMAL_H_
