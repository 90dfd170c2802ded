// The objective function at the points the chain proposes, kept on one tape of the chain's free estimates: the
// model runs where that tape cannot serve a point, and every other proposal costs one sweep of the tape. Beside
// the score it gives the totals of the likelihoods, priors, penalties and additional priors that a link holds.
#ifndef KORVEL_MCMC_CHAINOBJECTIVE_H_
#define KORVEL_MCMC_CHAINOBJECTIVE_H_

#include <memory>
#include <string>
#include <vector>

#include "Minimisers/Children/ADOLC/KeptTape.h"
#include "ObjectiveFunction/ObjectiveFunction.h"

namespace korvel {

class Estimate;

namespace mcmc {

class ChainObjective {
 public:
  // estimates: the chain's estimates, with free[i] set for those it moves; the others keep their values.
  ChainObjective(const std::vector<std::shared_ptr<Estimate>>& estimates, const std::vector<bool>& free);

  // The objective at candidates, one value for each of the chain's estimates on its own scale, which the model's
  // estimates already hold. Returns true when the model ran there. After the first point, the chain's start, whose
  // refused state ends the run, a point where a check of the model's state fails scores infinity.
  bool Evaluate(const std::vector<double>& candidates);
  // Whether the last point evaluated was refused for the model's state there, and the first refusal's words.
  bool refused() const { return refused_; }
  const std::string& refusal() const { return refusal_; }

  double score() const { return values_[kScore]; }
  double likelihoods() const { return values_[kLikelihoods]; }
  double priors() const { return values_[kPriors]; }
  double penalties() const { return values_[kPenalties]; }
  double additional_priors() const { return values_[kAdditionalPriors]; }
  // The model runs and the evaluations so far.
  int recordings() const { return tape_.recordings(); }
  int evaluations() const { return tape_.evaluations(); }

 private:
  enum Value { kScore, kLikelihoods, kPriors, kPenalties, kAdditionalPriors, kValueCount };
  void Record(const std::vector<double>& point, std::vector<double>& values);

  const std::vector<std::shared_ptr<Estimate>>& estimates_;
  // The indexes of the free estimates among estimates_: the tape's independents, in order.
  std::vector<std::size_t> free_;
  // The chain's own copy, so that the process-wide objective function keeps the minimiser's last result.
  ObjectiveFunction objective_;
  minimisers::adolc::KeptTape tape_;
  std::vector<double> point_;
  std::vector<double> values_;
  std::vector<adouble> independents_;
  bool started_ = false;
  bool refused_ = false;
  std::string refusal_;
};

}  // namespace mcmc
}  // namespace korvel

#endif  // KORVEL_MCMC_CHAINOBJECTIVE_H_
