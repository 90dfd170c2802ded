// What the binomial kinds share: the error value is a sample size, the process error a second one in series, and a
// simulation draws binomial counts of that many trials (binomial and binomial_approx draw alike).
#ifndef KORVEL_LIKELIHOODS_BINOMIALLIKELIHOOD_H_
#define KORVEL_LIKELIHOODS_BINOMIALLIKELIHOOD_H_

#include "Likelihoods/EntryLikelihood.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/RandomNumberGenerator.h"

namespace korvel {
namespace likelihoods {

class BinomialLikelihood : public EntryLikelihood {
 public:
  // 1 / (1/e + 1/p) when both are positive, else the error value.
  adouble AdjustErrorValue(const adouble& process_error, const adouble& error_value) final;
  // For each entry in order: a binomial count of ceil(N) trials with probability E, or 0 when E or N is not
  // positive. A negative error value, an E that is not finite, or an N that is not finite or too large for a draw
  // ends the run.
  void SimulateObserved(const std::vector<std::string>& keys, std::vector<adouble>& observed,
                        const std::vector<adouble>& expected, const std::vector<adouble>& error_values,
                        const std::vector<adouble>& process_errors, const adouble& delta) final;
  // For each comparison: a binomial count of n = ceil(N) trials with probability E, divided by n; 0 when E or n is
  // not positive; the same errors end the run.
  void SimulateObserved(Comparisons& comparisons) final;

 protected:
  // origin is the concrete kind's: its errors name that kind's file; kind names it in errors.
  BinomialLikelihood(utilities::logging::Origin origin, const char* kind) : origin_(origin), kind_(kind) {}

 private:
  // One entry's draw: the count, or the count divided by the trials.
  double Draw(utilities::RandomNumberGenerator& generator, const adouble& expected, const adouble& error_value,
              const adouble& process_error, const EntryName& entry, bool as_proportion);

  utilities::logging::Origin origin_;
  const char* kind_;
};

}  // namespace likelihoods
}  // namespace korvel

#endif  // KORVEL_LIKELIHOODS_BINOMIALLIKELIHOOD_H_
