// A likelihood that scores each observed and expected pair on its own: both score forms walk the entries (or the
// comparisons) and hand each to the kind's ScoreEntry.
#ifndef KORVEL_LIKELIHOODS_ENTRYLIKELIHOOD_H_
#define KORVEL_LIKELIHOODS_ENTRYLIKELIHOOD_H_

#include "Likelihoods/Likelihood.h"

namespace korvel {
namespace likelihoods {

class EntryLikelihood : public Likelihood {
 public:
  using Likelihood::GetScores;

  // Appends ScoreEntry of every entry to scores, in index order.
  void GetScores(std::vector<adouble>& scores, const std::vector<adouble>& expected,
                 const std::vector<adouble>& observed, const std::vector<adouble>& error_values,
                 const std::vector<adouble>& process_errors, const adouble& delta) final;
  // Writes ScoreEntry of every comparison into its score.
  void GetScores(Comparisons& comparisons) final;

 protected:
  // Writes the score of one entry into score, which saves a copy on the tape; entry names it in an error that
  // ends the run.
  virtual void ScoreEntry(const adouble& expected, const adouble& observed, const adouble& error_value,
                          const adouble& process_error, const adouble& delta, const EntryName& entry,
                          adouble& score) = 0;
};

}  // namespace likelihoods
}  // namespace korvel

#endif  // KORVEL_LIKELIHOODS_ENTRYLIKELIHOOD_H_
