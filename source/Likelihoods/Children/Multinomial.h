// Scores the observed proportions of each category as one multinomial sample of the effective sample size.
#ifndef KORVEL_LIKELIHOODS_CHILDREN_MULTINOMIAL_H_
#define KORVEL_LIKELIHOODS_CHILDREN_MULTINOMIAL_H_

#include "Likelihoods/EntryLikelihood.h"
#include "Utilities/RandomNumberGenerator.h"

namespace korvel {
namespace likelihoods {

class Multinomial : public EntryLikelihood {
 public:
  adouble AdjustErrorValue(const adouble& process_error, const adouble& error_value) override;
  void SimulateObserved(const std::vector<std::string>& keys, std::vector<adouble>& observed,
                        const std::vector<adouble>& expected, const std::vector<adouble>& error_values,
                        const std::vector<adouble>& process_errors, const adouble& delta) override;
  adouble GetInitialScore(const std::vector<std::string>& keys, const std::vector<adouble>& process_errors,
                          const std::vector<adouble>& error_values) override;
  // Draws each year's cells, every category collection together, as one multinomial sample.
  void SimulateObserved(Comparisons& comparisons) override;
  adouble GetInitialScore(const Comparisons& comparisons) override;

 protected:
  void ScoreEntry(const adouble& expected, const adouble& observed, const adouble& error_value,
                  const adouble& process_error, const adouble& delta, const EntryName& entry, adouble& score) override;

 private:
  // -lnGamma(N + 1) of the first entry of a category group.
  double GroupTerm(const adouble& process_error, const adouble& error_value, const EntryName& entry);
  // Draws one year's composition: one multinomial sample over every cell of the year.
  void SimulateYear(utilities::RandomNumberGenerator& generator, unsigned year,
                    std::vector<observations::Comparison>& cells);
};

}  // namespace likelihoods
}  // namespace korvel

#endif  // KORVEL_LIKELIHOODS_CHILDREN_MULTINOMIAL_H_
