// Scores each observed value as a normal measurement of its expected value, with standard deviation cv x expected.
#ifndef KORVEL_LIKELIHOODS_CHILDREN_NORMAL_H_
#define KORVEL_LIKELIHOODS_CHILDREN_NORMAL_H_

#include "Likelihoods/CvLikelihood.h"

namespace korvel {
namespace likelihoods {

class Normal : public CvLikelihood {
 public:
  Normal();

 protected:
  void ScoreEntry(const adouble& expected, const adouble& observed, const adouble& error_value,
                  const adouble& process_error, const adouble& delta, const EntryName& entry, adouble& score) override;
  // A normal draw with mean and standard deviation mean x cv.
  double Draw(double mean, double cv, const EntryName& entry) const override;
};

}  // namespace likelihoods
}  // namespace korvel

#endif  // KORVEL_LIKELIHOODS_CHILDREN_NORMAL_H_
