// What the binomial kinds share: the error value is a sample size, the process error a second one in series, and a
// simulation draws binomial counts of that many trials (binomial and binomial_approx draw alike).
#ifndef KORVEL_LIKELIHOODS_BINOMIALLIKELIHOOD_H_
#define KORVEL_LIKELIHOODS_BINOMIALLIKELIHOOD_H_

#include "Likelihoods/EntryLikelihood.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace likelihoods {

class BinomialLikelihood : public EntryLikelihood {
 public:
  // 1 / (1/e + 1/p) when both are positive, else the error value.
  adouble AdjustErrorValue(const adouble& process_error, const adouble& error_value) final;
  // For each entry in order: a binomial count of ceil(N) trials with probability E, or 0 when E or N is not
  // positive. A negative error value ends the run.
  void SimulateObserved(const std::vector<std::string>& keys, std::vector<adouble>& observed,
                        const std::vector<adouble>& expected, const std::vector<adouble>& error_values,
                        const std::vector<adouble>& process_errors, const adouble& delta) final;
  // For each comparison: a binomial count of n = ceil(N) trials with probability E, divided by n; 0 when E or n is
  // not positive.
  void SimulateObserved(Comparisons& comparisons) final;

 protected:
  // origin is the concrete kind's: its errors name that kind's file.
  explicit BinomialLikelihood(utilities::logging::Origin origin) : origin_(origin) {}

 private:
  utilities::logging::Origin origin_;
};

}  // namespace likelihoods
}  // namespace korvel

#endif  // KORVEL_LIKELIHOODS_BINOMIALLIKELIHOOD_H_
