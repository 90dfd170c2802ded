// Scores each observed proportion with the normal approximation to a binomial sample of the effective sample size.
#ifndef KORVEL_LIKELIHOODS_CHILDREN_BINOMIALAPPROX_H_
#define KORVEL_LIKELIHOODS_CHILDREN_BINOMIALAPPROX_H_

#include "Likelihoods/BinomialLikelihood.h"

namespace korvel {
namespace likelihoods {

class BinomialApprox : public BinomialLikelihood {
 public:
  BinomialApprox();

 protected:
  void ScoreEntry(const adouble& expected, const adouble& observed, const adouble& error_value,
                  const adouble& process_error, const adouble& delta, const EntryName& entry, adouble& score) override;
};

}  // namespace likelihoods
}  // namespace korvel

#endif  // KORVEL_LIKELIHOODS_CHILDREN_BINOMIALAPPROX_H_
