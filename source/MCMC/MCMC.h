// The Markov chain Monte Carlo sampler of the MCMC run mode: its settings from the "mcmc" block, the proposal
// covariance taken from the minimiser, and the random-walk Metropolis-Hastings chain over the free estimates.
// The chain moves every estimate on the minimiser's scale (through its transformation, where it has one), the scale
// of its bounds and of the covariance matrix, and scores each point with the transformations' log-Jacobians, so that
// it samples the posterior of the model's own values, each prior as written; the links it keeps hold those values.
#ifndef KORVEL_MCMC_MCMC_H_
#define KORVEL_MCMC_MCMC_H_

#include <boost/numeric/ublas/matrix.hpp>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "BaseClasses/Object.h"
#include "Estimates/BlockRules.h"
#include "MCMC/ChainLink.h"
#include "MCMC/LinkWriter.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {

class Estimate;
class Minimiser;
class ObjectiveFunction;

namespace mcmc {
class ChainObjective;
}

class MCMC : public base::Object {
 public:
  using Matrix = boost::numeric::ublas::matrix<double>;

  // The one sampler of the process, created on first use.
  static const std::shared_ptr<MCMC>& Instance();

  // Binds the keywords of the "mcmc" block.
  MCMC();
  ~MCMC() override = default;

  // Populates the parameters and checks them; every failure ends the run.
  void Validate();
  // Takes the active minimiser, the enabled estimates, the reports that write the chain's links and whether any
  // report runs with them, checks that at least one estimate can move and defaults the step size.
  void Build();
  // Runs the whole chain from the estimates' current values for length_ proposals, keeping the chain's point after
  // every keep_-th of them.
  void Execute();

  // Writes how the chain went: each adaptation of the step size with the acceptance rate since the one before, the
  // proposals made and accepted with the acceptance rate and the final step size, and a warning when its
  // acceptance rate shows that it cannot have mixed. Called once the chain's report is written out, so that these
  // lines never split it.
  void WriteSummary() const;

  // Copies the active minimiser's covariance matrix and caps its correlations and floors its variances by the
  // configured method, noting the variances the floor replaced.
  void AdjustCovarianceMatrix();
  // Fills cholesky_factor_ with the lower-triangular factor of covariance_matrix_; false when a pivot is not
  // positive.
  bool DoCholeskyDecmposition();

  unsigned links_kept() const { return links_kept_; }
  const std::vector<std::string>& estimate_labels() const { return estimate_labels_; }
  unsigned estimate_count() const { return estimate_count_; }
  unsigned jumps() const { return jumps_; }
  unsigned successful_jumps() const { return successful_jumps_; }
  double step_size() const { return step_size_; }
  const Matrix& covariance_matrix() const { return covariance_matrix_; }
  const Matrix& cholesky_factor() const { return cholesky_factor_; }

 protected:
  // Scales the step size by the acceptance rate since the last adaptation when the count of accepted jumps is
  // one of adapt_stepsize_at_.
  void UpdateStepSize();
  // Adds one proposal step to candidates_; true when every candidate lies within its bounds and the blocks accept
  // the values.
  bool GenerateNewCandidates();
  // Moves the starting point by a normal step of scale start_, within the bounds, to values the blocks accept.
  void GenerateRandomStart();
  // Adds step times a correlated standard normal draw to every free candidate.
  void FillMultivariateNormal(double step);
  // As FillMultivariateNormal, with each component of the draw scaled by its own chi-squared draw.
  void FillMultivariateT(double step);
  // The Metropolis rule on two values of the chain's target (see Target): a proposal whose target is not finite is
  // refused and one that does not raise it is accepted, both without a draw; any other is accepted with
  // probability exp(previous - current).
  bool AcceptJump(double previous_target, double current_target);

  double start_ = 0.0;
  unsigned length_ = 0;
  unsigned keep_ = 1;
  unsigned estimate_count_ = 0;
  unsigned jumps_ = 0;
  unsigned successful_jumps_ = 0;
  unsigned jumps_since_adapt_ = 0;
  unsigned successful_jumps_since_adapt_ = 0;
  double max_correlation_ = 0.8;
  std::string covariance_adjustment_method_;
  double correlation_adjustment_diff_ = 0.0001;
  double step_size_ = 0.0;
  std::string proposal_distribution_;
  unsigned df_ = 4;
  Matrix covariance_matrix_;
  Matrix cholesky_factor_;
  std::vector<double> candidates_;
  std::vector<bool> estimate_free_flags_;
  // The links are handed to these as they are kept, and not kept here.
  std::vector<mcmc::LinkWriter*> link_writers_;
  unsigned links_kept_ = 0;
  // One adaptation of the step size: after how many accepted proposals, of how many, at what acceptance rate since
  // the one before, and the step size before and after.
  struct Adaptation {
    unsigned accepted;
    unsigned proposals;
    double rate_since_last;
    double previous_step_size;
    double step_size;
  };
  std::vector<Adaptation> adaptations_;
  // The variances that the floor of the covariance adjustment replaced: how many, and the least and the greatest
  // ratio of a standard deviation so given to the fit's own.
  struct FlooredVariances {
    unsigned count = 0;
    double least_ratio = 0.0;
    double greatest_ratio = 0.0;
  };
  FlooredVariances floored_;
  std::vector<unsigned> adapt_stepsize_at_;
  std::shared_ptr<Minimiser> minimiser_;
  std::vector<std::string> estimate_labels_;

  // Working state of Execute, sized once so that a proposal allocates nothing.
  bool t_proposal_ = true;
  std::vector<std::shared_ptr<Estimate>> estimates_;
  std::vector<double> lower_bounds_;
  std::vector<double> upper_bounds_;
  std::vector<double> normal_draws_;
  std::vector<double> t_weights_;
  // The point a proposal started from, restored when it is rejected.
  std::vector<double> previous_candidates_;
  // The point the random start is drawn around, restored when an attempt lands out of bounds.
  std::vector<double> attempt_start_;
  // Proposals in a row that fell outside the bounds, or where a block refuses the values.
  unsigned proposals_out_of_bounds_ = 0;
  // Proposals rejected at a state the model refuses, and the words of the first refusal.
  unsigned proposals_at_refused_states_ = 0;
  std::string first_state_refusal_;
  // Whether a rule between values of a block reads a value the chain moves; the model's values of each candidate
  // point, one for each free estimate in order, tried while the rules are asked.
  bool rules_read_ = false;
  std::vector<estimates::TriedValue> tried_values_;
  // Whether any report runs with a kept link; only then must the model stand at the chain's point when one is kept.
  bool reports_read_kept_links_ = false;
  // Whether the model's last run was at the point the chain stands at; a rejected proposal leaves it elsewhere.
  bool model_at_chain_point_ = true;
  // The scores and model values of the point the chain stands at, which a rejected proposal leaves unchanged.
  mcmc::ChainLink current_point_;

 private:
  // Takes the enabled estimates, their starting values on the minimiser's scale, bounds and free flags, and sizes
  // the working vectors.
  void PrepareCandidates();
  // Warns, saying what to do, when the chain's acceptance rate shows it cannot have mixed: it accepted none of its
  // proposals, or below a tenth of them, or above four fifths, over the whole chain or since its last adaptation
  // of the step size (see mcmc::JudgeMixing). Judged on the proposals, whatever keep_ is.
  void WarnOfMixing() const;
  // Says, before the chain, how many variances the floor of the covariance adjustment replaced and by how much.
  void ReportFlooredVariances() const;
  // The same in a few words, with what to do, for the warning of a chain that accepts too few of its proposals.
  void WriteFlooredVariancesAdvice(std::ostream& text) const;
  // The two parts of those texts: "covariance_adjustment_method covariance changed 3 of the 3 variances of the fit's
  // covariance matrix", and "the proposals' standard deviations for those estimates are 100 times the fit's".
  void WriteChangedVariances(std::ostream& text) const;
  void WriteChangedDeviations(std::ostream& text) const;
  // What to do about proposals too large to be accepted, and about proposals too small to explore.
  void WriteLargeProposalsAdvice(std::ostream& text) const;
  void WriteSmallProposalsAdvice(std::ostream& text) const;
  // Ends the run when no enabled estimate can move, saying why none can; the error names the caller's line.
  void StopWithoutFreeEstimate(const std::vector<std::shared_ptr<Estimate>>& enabled,
                               const utilities::logging::Origin& caller) const;
  // Warns before the chain runs when the fit it starts from did not converge at a minimum, or its Hessian is not
  // positive definite, so that the covariance of the proposals is not that of a minimum.
  void WarnOfStartingFit() const;
  // Ends the run when the adjusted covariance matrix has no Cholesky factor, naming the adjustment when the
  // covariance of the fit has one, and otherwise what to do about the fit or the adjustment.
  void StopForCovarianceWithoutFactor() const;
  // Ends the run when no proposal lands within the bounds any more; the links kept so far are written out first, as
  // before any error.
  void StopForProposalsOutOfBounds();
  // True when every candidate lies within its estimate's bounds, a bound itself included.
  bool CandidatesWithinBounds() const;
  // True unless the candidates, written into the model, break a rule between values of a block: the posterior
  // has no mass where the model refuses its values. The model's values are put back.
  bool BlocksAcceptCandidates();
  // " or where a block refuses their values" when such a rule can refuse a proposal, for the messages that say
  // where the proposals fell.
  const char* WhereBlocksRefuse() const;
  // Writes every free candidate into the model through its estimate's transformation.
  void WriteCandidatesToModel();
  // Runs the model at the chain's point again when a rejected proposal was the last to run it.
  void ReturnModelToChainPoint();
  // The negative log density the chain samples at the model's current values, from the objective function's score
  // there: the score less the log-Jacobian of every moving estimate's transformation, since the chain moves them on
  // the minimiser's scale while their priors are written on the model's.
  double Target(double score) const;
  // Takes the scores and the model's values of the point the chain now stands at.
  void RecordCurrentPoint(const mcmc::ChainObjective& objective);
  // Hands the current point to the link writers as the link of the proposal just made.
  void StoreLink(double acceptance_rate_since_adapt, double acceptance_rate);
};

}  // namespace korvel

#endif  // KORVEL_MCMC_MCMC_H_
