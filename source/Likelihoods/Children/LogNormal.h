// Scores each observed value as a lognormal measurement of its expected value with a coefficient of variation.
#ifndef KORVEL_LIKELIHOODS_CHILDREN_LOGNORMAL_H_
#define KORVEL_LIKELIHOODS_CHILDREN_LOGNORMAL_H_

#include "Likelihoods/CvLikelihood.h"

namespace korvel {
namespace likelihoods {

class LogNormal : public CvLikelihood {
 public:
  LogNormal();

  // Draws each year's comparisons, then scales them to sum to 1 over the year, every category collection together.
  void SimulateObserved(Comparisons& comparisons) override;
  using CvLikelihood::SimulateObserved;

 protected:
  void ScoreEntry(const adouble& expected, const adouble& observed, const adouble& error_value,
                  const adouble& process_error, const adouble& delta, const EntryName& entry, adouble& score) override;
  // A lognormal draw with mean and coefficient of variation cv.
  double Draw(double mean, double cv, const EntryName& entry) const override;
};

}  // namespace likelihoods
}  // namespace korvel

#endif  // KORVEL_LIKELIHOODS_CHILDREN_LOGNORMAL_H_
