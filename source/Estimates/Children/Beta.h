// An estimate with a beta prior on [a, b] of mean mu and standard deviation sigma.
#ifndef KORVEL_ESTIMATES_CHILDREN_BETA_H_
#define KORVEL_ESTIMATES_CHILDREN_BETA_H_

#include "Estimates/BetaParameters.h"
#include "Estimates/Estimate.h"

namespace korvel {
namespace estimates {

class Beta : public Estimate {
 public:
  Beta();
  adouble GetScore() override;

 protected:
  void DoValidate() override;
  // Those between a and b, where the score takes the logs of x - a and of b - x; an end itself where its shape
  // parameter is at least 1, so that the score rises without limit toward it (or stays finite, at exactly 1).
  base::Range ScoredValues() const override;

 private:
  BetaParameters beta_;
  // Working values of the last score: the mean on [0, 1], the count n and the two shape parameters.
  adouble m_ = 0.0;
  adouble n_ = 0.0;
  adouble m_times_n_ = 0.0;
  adouble one_minus_m_times_n_ = 0.0;
};

}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_CHILDREN_BETA_H_
