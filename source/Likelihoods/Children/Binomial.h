// Scores each observed proportion as a binomial sample of the effective sample size.
#ifndef KORVEL_LIKELIHOODS_CHILDREN_BINOMIAL_H_
#define KORVEL_LIKELIHOODS_CHILDREN_BINOMIAL_H_

#include "Likelihoods/BinomialLikelihood.h"

namespace korvel {
namespace likelihoods {

class Binomial : public BinomialLikelihood {
 public:
  Binomial();

 protected:
  void ScoreEntry(const adouble& expected, const adouble& observed, const adouble& error_value,
                  const adouble& process_error, const adouble& delta, const EntryName& entry, adouble& score) override;
};

}  // namespace likelihoods
}  // namespace korvel

#endif  // KORVEL_LIKELIHOODS_CHILDREN_BINOMIAL_H_
