#include "MCMC/MCMC.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "Estimates/BlockRules.h"
#include "Estimates/Estimate.h"
#include "Estimates/Manager.h"
#include "MCMC/ChainObjective.h"
#include "MCMC/Mixing.h"
#include "Minimisers/Manager.h"
#include "Minimisers/Minimiser.h"
#include "Minimisers/MinimumCheck.h"
#include "Model/Model.h"
#include "ObjectiveFunction/ObjectiveFunction.h"
#include "Reports/Manager.h"
#include "Reports/Report.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/RandomNumberGenerator.h"

namespace korvel {

namespace {

// Draws of the random start before it gives up; the start may be drawn again, being no step of the chain.
constexpr unsigned kMaxStartAttempts = 1000;
// Proposals in a row outside the bounds, all from the one point the chain stands at, after which the step size is
// taken to be too large for the bounds to hold any proposal: as many as the random start gets.
constexpr unsigned kMaxProposalsOutOfBounds = 1000;
// The smallest step size the adaptation leaves; smaller results are floored smoothly towards it.
constexpr double kMinimumStepSize = 1e-10;
// What a chain whose covariance is not that of a minimum is told to do.
constexpr const char* kRefitAtAMinimum =
    "Fit the model until its search converges at a minimum: start the search elsewhere or allow it more "
    "evaluations, and fix or give a prior to an estimate that neither the data nor its prior determine";
// A standard deviation that the covariance adjustment changes by this share or less is not said to have changed.
constexpr double kUnnoticedChange = 0.01;
// Proposals whose acceptance ratio is this close to 1 are accepted without a draw.
constexpr double kRatioTolerance = 1e-15;
// Turns an acceptance rate of 0.24 into a factor of practically 1.
constexpr double kAdaptationFactor = 4.166667;
// Beyond this a chain runs for days on the smallest model; a mistyped length is found before the search starts.
constexpr unsigned kMaxLength = 100000000;
// Each t draw sums df squared normal draws; beyond this the t proposal is practically normal.
constexpr unsigned kMaxDegreesOfFreedom = 1000;

// "1 proposal", "2 proposals".
std::string Proposals(unsigned count) { return std::to_string(count) + (count == 1 ? " proposal" : " proposals"); }

// The chain moves an estimate only when its block lets it (mcmc false) and its bounds leave it room.
bool IsFree(const Estimate& estimate) {
  return estimate.upper_bound().value() - estimate.lower_bound().value() != 0.0 && !estimate.mcmc();
}

// Fills l with the lower-triangular factor of the square matrix a, reading only a's lower triangle; false when a
// pivot is not positive.
bool Factorise(const MCMC::Matrix& a, MCMC::Matrix& l) {
  const std::size_t size = a.size1();
  l.resize(size, size, false);
  for (std::size_t row = 0; row < size; ++row)
    for (std::size_t column = 0; column < size; ++column) l(row, column) = row == column ? 1.0 : 0.0;

  for (std::size_t j = 0; j < size; ++j) {
    double pivot = a(j, j);
    for (std::size_t k = 0; k < j; ++k) pivot -= l(j, k) * l(j, k);
    // Written so that a pivot that is not a number fails too.
    if (!(pivot > 0.0)) return false;
    l(j, j) = std::sqrt(pivot);
    for (std::size_t i = j + 1; i < size; ++i) {
      double sum = a(i, j);
      for (std::size_t k = 0; k < j; ++k) sum -= l(i, k) * l(j, k);
      l(i, j) = sum / l(j, j);
    }
  }
  return true;
}

}  // namespace

const std::shared_ptr<MCMC>& MCMC::Instance() {
  static std::shared_ptr<MCMC> instance = std::make_shared<MCMC>();
  return instance;
}

MCMC::MCMC() {
  parameters_.Bind<double>("start", &start_,
                           "The scale of a random start around the fitted values, in units of the covariance "
                           "matrix; 0 starts the chain at the fitted values",
                           0.0);
  parameters_.Bind<unsigned>("length", &length_,
                             "The number of proposals the chain makes, accepted or not (not of accepted jumps); "
                             "at most " +
                                 std::to_string(kMaxLength));
  parameters_.Bind<unsigned>("keep", &keep_,
                             "Keep the chain's point after every keep-th proposal, accepted or not, as a link "
                             "(the start is always kept)",
                             1u);
  parameters_.Bind<double>("max_correlation", &max_correlation_,
                           "The largest correlation the proposals' covariance keeps; below 1 the cap also scales "
                           "every variance by it",
                           0.8);
  parameters_.Bind<std::string>("covariance_adjustment_method", &covariance_adjustment_method_,
                                "How the fit's covariance matrix is adjusted before the chain: covariance, "
                                "correlation or none",
                                "covariance");
  parameters_.Bind<double>("correlation_adjustment_diff", &correlation_adjustment_diff_,
                           "A variance below this times its estimate's bound range is raised (at least 0)", 0.0001);
  parameters_.Bind<double>("step_size", &step_size_,
                           "The scale of the proposals in units of the covariance matrix; 0 gives 2.4 divided by "
                           "the square root of the number of moving estimates",
                           0.0);
  parameters_.Bind<std::string>("proposal_distribution", &proposal_distribution_,
                                "The distribution of the proposal steps: t or normal", "t");
  parameters_.Bind<unsigned>(
      "df", &df_, "The degrees of freedom of the t proposal distribution, 1 to " + std::to_string(kMaxDegreesOfFreedom),
      4u);
  parameters_.Bind<unsigned>("adapt_stepsize_at", &adapt_stepsize_at_,
                             "The counts of accepted proposals after which the step size adapts to the acceptance "
                             "rate since its last change",
                             parameterlist::Presence::kOptional);
}

void MCMC::Validate() {
  LOG_TRACE();
  // Without the block every keyword would be reported at line 0 of no file.
  if (block_type_.empty())
    LOG_FATAL() << "The @mcmc block is missing from configuration file. This block is required for the MCMC run mode";
  parameters_.Populate();

  if (adapt_stepsize_at_.empty()) adapt_stepsize_at_.push_back(1);

  if (length_ == 0) LOG_FATAL_P("length") << "(" << length_ << ") cannot be less than or equal to 0";
  if (length_ > kMaxLength) LOG_FATAL_P("length") << "(" << length_ << ") cannot be greater than " << kMaxLength;
  for (unsigned count : adapt_stepsize_at_) {
    if (count == 0) LOG_FATAL_P("adapt_stepsize_at") << "(" << count << ") cannot be less than 1";
    if (count > length_) {
      LOG_FATAL_P("adapt_stepsize_at") << "(" << count << ") cannot be greater than length(" << length_ << ")";
    }
  }
  if (covariance_adjustment_method_ != "correlation" && covariance_adjustment_method_ != "covariance" &&
      covariance_adjustment_method_ != "none") {
    LOG_FATAL_P("covariance_adjustment_method")
        << "(" << covariance_adjustment_method_ << ")"
        << " is not supported. Currently supported values are correlation, covariance and none";
  }
  if (proposal_distribution_ != "t" && proposal_distribution_ != "normal") {
    LOG_FATAL_P("proposal_distribution") << "(" << proposal_distribution_ << ")"
                                         << " is not supported. Currently supported values are t and normal";
  }
  if (max_correlation_ <= 0.0 || max_correlation_ > 1.0) {
    LOG_FATAL_P("max_correlation") << "(" << max_correlation_
                                   << ") must be between 0.0 (not inclusive) and 1.0 (inclusive)";
  }
  if (correlation_adjustment_diff_ < 0.0) {
    LOG_FATAL_P("correlation_adjustment_diff") << "(" << correlation_adjustment_diff_ << ") cannot be less than 0";
  }
  if (df_ == 0) LOG_FATAL_P("df") << "(" << df_ << ") cannot be less or equal to 0";
  if (df_ > kMaxDegreesOfFreedom) {
    LOG_FATAL_P("df") << "(" << df_ << ") cannot be greater than " << kMaxDegreesOfFreedom
                      << ". A t proposal with more degrees of freedom is practically normal: use proposal_distribution "
                         "normal";
  }
  if (start_ < 0.0) LOG_FATAL_P("start") << "(" << start_ << ") cannot be less than 0";
  if (step_size_ < 0.0) LOG_FATAL_P("step_size") << "(" << step_size_ << ") cannot be less than 0.0";
  // Links are stored at every keep_-th proposal, which needs a divisor of at least 1.
  if (keep_ == 0) LOG_FATAL_P("keep") << "(" << keep_ << ") cannot be less than 1";
  // Legal, but a chain that keeps no proposal holds its start alone, which samples nothing.
  if (keep_ > length_) {
    LOG_WARNING() << parameters_.location("keep") << ": keep (" << keep_ << ") is more than length (" << length_
                  << "), so the chain keeps none of its proposals and holds its starting point alone: give keep at "
                     "most length (length / 1000 keeps 1000 links)";
  }

  t_proposal_ = proposal_distribution_ == "t";
}

void MCMC::Build() {
  LOG_TRACE();
  minimiser_ = minimisers::Manager::Instance().active_minimiser();

  std::vector<std::shared_ptr<Estimate>> enabled = estimates::Manager::Instance().GetEnabled();
  estimate_count_ = static_cast<unsigned>(enabled.size());
  estimate_labels_.clear();
  unsigned free_count = 0;
  for (const std::shared_ptr<Estimate>& estimate : enabled) {
    estimate_labels_.push_back(estimate->label());
    if (IsFree(*estimate)) ++free_count;
  }
  if (free_count == 0) StopWithoutFreeEstimate(enabled, KORVEL_CALLER());

  if (step_size_ == 0.0) step_size_ = 2.4 * std::pow(static_cast<double>(free_count), -0.5);

  link_writers_.clear();
  for (const std::shared_ptr<Report>& report : reports::Manager::Instance().objects()) {
    if (auto* writer = dynamic_cast<mcmc::LinkWriter*>(report.get())) link_writers_.push_back(writer);
  }
  reports_read_kept_links_ = reports::Manager::Instance().AnyToExecute(State::kIterationComplete);
}

void MCMC::AdjustCovarianceMatrix() {
  LOG_TRACE();
  if (!minimiser_) LOG_CODE_ERROR() << "The MCMC has no active minimiser to take the covariance matrix from";
  floored_ = FlooredVariances();
  const boost::numeric::ublas::matrix<double>& source = minimiser_->covariance_matrix();
  Matrix& s = covariance_matrix_;
  s.resize(source.size1(), source.size2(), false);
  for (std::size_t row = 0; row < source.size1(); ++row) {
    for (std::size_t column = 0; column < source.size2(); ++column) {
      // An infinity or NaN would pass through the adjustment and the factorisation into every proposal.
      if (!std::isfinite(source(row, column))) {
        LOG_FATAL() << "The covariance matrix from the minimiser has the value " << source(row, column) << " in row "
                    << row + 1 << ", column " << column + 1
                    << ". The Hessian at the minimum could not be inverted. Cannot continue MCMC";
      }
      s(row, column) = source(row, column);
    }
  }

  if (covariance_adjustment_method_ == "none") return;
  // A matrix that is not square has no diagonal to adjust by; the factorisation refuses it.
  if (s.size1() != s.size2()) return;
  const std::size_t size = s.size1();

  // Each element is compared with the variances as they stand when its turn comes, so a variance already capped
  // on the diagonal shapes the elements after it.
  for (std::size_t e = 0; e < size; ++e) {
    for (std::size_t f = 0; f < size; ++f) {
      if (s(e, f) / std::sqrt(s(e, e) * s(f, f)) - max_correlation_ > 0.0)
        s(e, f) = max_correlation_ * std::sqrt(s(e, e) * s(f, f));
      if (s(e, f) / std::sqrt(s(e, e) * s(f, f)) + max_correlation_ < 0.0)
        s(e, f) = -max_correlation_ * std::sqrt(s(e, e) * s(f, f));
    }
  }

  std::vector<std::shared_ptr<Estimate>> enabled = estimates::Manager::Instance().GetEnabled();
  if (enabled.size() != size) {
    LOG_CODE_ERROR() << "The covariance matrix has " << size << " rows but there are " << enabled.size()
                     << " enabled estimates";
  }
  for (std::size_t f = 0; f < size; ++f) {
    const double range = enabled[f]->upper_bound().value() - enabled[f]->lower_bound().value();
    // The variance is compared with the diff times the range itself; a zero variance is never raised.
    if (!(s(f, f) - correlation_adjustment_diff_ * range < 0.0) || s(f, f) == 0.0) continue;
    if (covariance_adjustment_method_ == "covariance") {
      // Scaling row and column alike keeps the row's correlations; the variance becomes diff times range squared.
      const double scale = std::sqrt(correlation_adjustment_diff_) * range / std::sqrt(s(f, f));
      for (std::size_t i = 0; i < size; ++i) {
        s(f, i) = s(f, i) * scale;
        s(i, f) = s(i, f) * scale;
      }
    } else {
      s(f, f) = correlation_adjustment_diff_ * range;
    }
    // The floor replaces a variance whatever the fit gave it, so it can reshape the proposals far from the posterior;
    // a variance only just below the floor keeps its standard deviation within rounding, which is no change to tell.
    // Square roots first: a floor from bounds such as 1e-300 to 1e300 over a small variance overflows as a quotient.
    const double ratio = std::sqrt(s(f, f)) / std::sqrt(source(f, f));
    if (std::fabs(ratio - 1.0) <= kUnnoticedChange) continue;
    if (floored_.count == 0 || ratio < floored_.least_ratio) floored_.least_ratio = ratio;
    if (floored_.count == 0 || ratio > floored_.greatest_ratio) floored_.greatest_ratio = ratio;
    ++floored_.count;
  }
}

void MCMC::WriteChangedVariances(std::ostream& text) const {
  text << "covariance_adjustment_method " << covariance_adjustment_method_ << " changed " << floored_.count
       << " of the " << covariance_matrix_.size1() << " variances of the fit's covariance matrix";
}

void MCMC::WriteChangedDeviations(std::ostream& text) const {
  // A ratio past the largest double stands for a floor that overflowed, which no number says.
  auto ratio_text = [](double ratio) {
    std::ostringstream words;
    if (std::isfinite(ratio))
      words << ratio;
    else
      words << "more than " << std::numeric_limits<double>::max();
    return words.str();
  };
  text << "the proposals' standard deviations for those estimates are " << ratio_text(floored_.least_ratio);
  if (floored_.greatest_ratio != floored_.least_ratio) text << " to " << ratio_text(floored_.greatest_ratio);
  text << " times the fit's";
}

void MCMC::ReportFlooredVariances() const {
  if (floored_.count == 0) return;
  std::ostringstream line;
  line << "The MCMC's ";
  WriteChangedVariances(line);
  line << ": those below correlation_adjustment_diff (" << correlation_adjustment_diff_
       << ") times their estimate's range (upper minus lower bound) became "
       << (covariance_adjustment_method_ == "covariance" ? "correlation_adjustment_diff times the range squared"
                                                         : "correlation_adjustment_diff times the range")
       << ", so that ";
  WriteChangedDeviations(line);
  utilities::Logging::Instance().LogAlways(line.str());
}

void MCMC::WriteFlooredVariancesAdvice(std::ostream& text) const {
  WriteChangedVariances(text);
  text << " (";
  WriteChangedDeviations(text);
  text << ", see the line before the chain), so its proposals are no longer scaled to the posterior: "
          "set covariance_adjustment_method to none to use the covariance of the fit, or lower "
          "correlation_adjustment_diff (now "
       << correlation_adjustment_diff_ << "; at 0 it changes no variance). Otherwise ";
}

bool MCMC::DoCholeskyDecmposition() {
  LOG_TRACE();
  if (covariance_matrix_.size1() != covariance_matrix_.size2())
    LOG_FATAL() << "Invalid covariance matrix (size1!=size2)";
  return Factorise(covariance_matrix_, cholesky_factor_);
}

void MCMC::Execute() {
  LOG_TRACE();
  PrepareCandidates();

  WarnOfStartingFit();
  AdjustCovarianceMatrix();
  if (!DoCholeskyDecmposition()) StopForCovarianceWithoutFactor();
  ReportFlooredVariances();
  if (cholesky_factor_.size1() != estimate_count_) {
    LOG_CODE_ERROR() << "The covariance matrix has " << cholesky_factor_.size1() << " rows but there are "
                     << estimate_count_ << " enabled estimates";
  }

  if (start_ > 0.0) GenerateRandomStart();

  WriteCandidatesToModel();
  mcmc::ChainObjective objective(estimates_, estimate_free_flags_);
  objective.Evaluate(candidates_);
  const double start_score = objective.score();
  // From such a start the rule would accept every proposal (not a number, plus infinity) or none at all (minus
  // infinity, a chain that never ends).
  if (!std::isfinite(start_score)) {
    LOG_FATAL() << "The objective function score at the start of the MCMC chain is " << start_score
                << ", not a finite number. Cannot continue MCMC";
  }
  RecordCurrentPoint(objective);
  StoreLink(0.0, 0.0);
  double target = Target(start_score);

  reports::Manager& reports = reports::Manager::Instance();
  model_at_chain_point_ = true;
  do {
    LOG_INFO() << "MCMC Starting";
    previous_candidates_ = candidates_;
    UpdateStepSize();
    const bool within_bounds = GenerateNewCandidates();
    ++jumps_;
    ++jumps_since_adapt_;

    // A proposal outside the bounds is a rejected step, with no run of the model. Drawing it again until it lands
    // inside would make the proposal asymmetric near a bound, and the chain would sample the posterior times the
    // chance that a proposal from each point lands inside.
    bool accepted = false;
    proposals_out_of_bounds_ = within_bounds ? 0 : proposals_out_of_bounds_ + 1;
    if (within_bounds) {
      WriteCandidatesToModel();
      const bool model_ran = objective.Evaluate(candidates_);
      // Its score is infinite, which the rule refuses without a draw.
      if (objective.refused()) ++proposals_at_refused_states_;
      const double proposal_target = Target(objective.score());
      accepted = AcceptJump(target, proposal_target);
      // Where the tape alone gave the score, the model still stands where it last ran.
      model_at_chain_point_ = model_ran && accepted;
      if (accepted) {
        target = proposal_target;
        ++successful_jumps_since_adapt_;
        ++successful_jumps_;
        RecordCurrentPoint(objective);
      }
    }
    // The chain stays where it was; the model keeps what it last ran until a proposal within the bounds replaces it.
    if (!accepted) candidates_ = previous_candidates_;

    // Every proposal is one step of the chain, a rejected one repeating the point it stayed at: keeping only the
    // accepted jumps would over-represent the points the chain leaves easily, the tails, and the links would not
    // follow the posterior.
    if (jumps_ % keep_ == 0) {
      LOG_INFO() << "Keeping jump " << jumps_;
      StoreLink(static_cast<double>(successful_jumps_since_adapt_) / jumps_since_adapt_,
                static_cast<double>(successful_jumps_) / jumps_);
      // The link itself holds the chain's point; the reports that follow it read the model, which must stand there
      // too. Without such reports the model is left where it is and no run is spent.
      if (reports_read_kept_links_) ReturnModelToChainPoint();
      reports.Execute(State::kIterationComplete);
    }
    if (proposals_out_of_bounds_ == kMaxProposalsOutOfBounds) StopForProposalsOutOfBounds();
  } while (jumps_ < length_);

  first_state_refusal_ = objective.refusal();
  // What runs after the chain sees the model at the chain's last point, not at a proposal it rejected.
  ReturnModelToChainPoint();
}

void MCMC::WriteSummary() const {
  utilities::Logging& logging = utilities::Logging::Instance();
  for (std::size_t k = 0; k < adaptations_.size(); ++k) {
    const Adaptation& adaptation = adaptations_[k];
    std::ostringstream line;
    line << "The MCMC chain adapted its step size after " << Proposals(adaptation.proposals) << ", "
         << adaptation.accepted << " of them accepted: the acceptance rate since "
         << (k == 0 ? "the chain began" : "the last adaptation") << " was " << adaptation.rate_since_last
         << ", and the step size went from " << adaptation.previous_step_size << " to " << adaptation.step_size;
    logging.LogAlways(line.str());
  }
  const double rate = jumps_ == 0 ? 0.0 : static_cast<double>(successful_jumps_) / jumps_;
  std::ostringstream line;
  line << "The MCMC chain made " << Proposals(jumps_) << " and accepted " << successful_jumps_
       << " of them, an acceptance rate of " << rate << ". Its final step size is " << step_size_;
  logging.LogAlways(line.str());
  if (proposals_at_refused_states_ > 0) {
    std::ostringstream refused;
    refused << "The MCMC chain rejected " << Proposals(proposals_at_refused_states_)
            << " at states the model refuses, as it rejects those outside the bounds; the first: "
            << first_state_refusal_;
    logging.LogAlways(refused.str());
  }

  WarnOfMixing();
}

void MCMC::WarnOfMixing() const {
  const mcmc::Proposals whole_chain{jumps_, successful_jumps_};
  const mcmc::Proposals since_last_adaptation{jumps_since_adapt_, successful_jumps_since_adapt_};
  const mcmc::MixingJudgement judgement =
      mcmc::JudgeMixing(whole_chain, adaptations_.empty() ? nullptr : &since_last_adaptation);
  if (judgement.mixing == mcmc::Mixing::kMixes) return;

  std::ostringstream text;
  text << parameters_.location("step_size") << ": ";
  if (judgement.mixing == mcmc::Mixing::kNoneAccepted) {
    text << "the MCMC chain accepted none of its " << Proposals(jumps_) << ", so every link it kept (" << links_kept_
         << ") is its starting point, which is no sample of the posterior. ";
    WriteLargeProposalsAdvice(text);
    LOG_WARNING() << text.str();
    return;
  }
  const mcmc::Proposals& stretch = judgement.since_last_adaptation ? since_last_adaptation : whole_chain;
  if (judgement.since_last_adaptation) {
    text << "after its last adaptation of the step size (after " << Proposals(adaptations_.back().proposals)
         << "), the MCMC chain accepted " << stretch.accepted << " of the " << Proposals(stretch.made)
         << " it made with the step size it ended with";
  } else {
    text << "the MCMC chain accepted " << (judgement.mixing == mcmc::Mixing::kTooFewAccepted ? "only " : "")
         << stretch.accepted << " of its " << Proposals(stretch.made);
  }
  text << ", an acceptance rate of " << static_cast<double>(stretch.accepted) / stretch.made << ", ";
  if (judgement.mixing == mcmc::Mixing::kTooManyAccepted) {
    text << "above the four fifths beyond which a random-walk chain crawls (it mixes best at some 0.23 to 0.44): "
            "its steps are so small that in its length it cannot have explored the posterior, and its links hold "
            "little more than the region it started in. ";
    WriteSmallProposalsAdvice(text);
  } else {
    text << "below the tenth that a random-walk chain needs to mix (it mixes best at some 0.23 to 0.44): most of "
            "its steps repeat the point before them, and too few differ to sample the posterior. ";
    WriteLargeProposalsAdvice(text);
  }
  LOG_WARNING() << text.str();
}

void MCMC::WriteLargeProposalsAdvice(std::ostream& text) const {
  // Along a direction that the fit leaves flat the covariance has no true scale, and no step size mends that.
  const std::vector<const Estimate*>* flat = minimiser_ ? &minimiser_->ending().flat_estimates : nullptr;
  if (flat != nullptr && !flat->empty()) {
    text << "The fit the chain starts from is flat along " << estimates::EstimatesOf(*flat)
         << ", which neither the data nor the priors determine, so the covariance matrix shapes the proposals "
            "along it by rounding alone: "
         << (flat->size() == 1 ? "fix it or give it a prior" : "fix one of them or give them priors")
         << ", and fit again. ";
  }
  // An estimate that moves the objective by at most 0.01 (1/2 H d^2) to its farther bound, d at least half the width
  // w of its bounds, has 1 / sqrt(H) >= d / sqrt(0.02) > 3.5 w: a standard deviation that its bounds cut short.
  const std::vector<const Estimate*>* loose = minimiser_ ? &minimiser_->ending().loose_estimates : nullptr;
  if (loose != nullptr && !loose->empty()) {
    const bool one = loose->size() == 1;
    text << "The fit the chain starts from leaves " << estimates::EstimatesOf(*loose)
         << (one ? " moving the objective by at most 0.01 across its bounds: the curvature there gives it a standard "
                   "deviation more than three times the width of its bounds, which hold it more than the data do, "
                   "and proposals that move it by as much fall outside them and are rejected. "
                 : " each moving the objective by at most 0.01 across its bounds: the curvature there gives each a "
                   "standard deviation more than three times the width of its bounds, which hold them more than the "
                   "data do, and proposals that move them by as much fall outside them and are rejected. ");
  }
  text << "Its proposals are too large, or shaped badly by the covariance matrix: ";
  if (floored_.count > 0) WriteFlooredVariancesAdvice(text);
  text << "lower step_size (the chain ended "
          "with "
       << step_size_
       << "; adapt_stepsize_at changes it only once the chain has accepted as many proposals as a count it lists); ";
  if (covariance_adjustment_method_ == "none")
    text << "set covariance_adjustment_method to covariance with a max_correlation below 1, which caps the "
            "covariance's correlations and scales its variances down with them";
  else
    text << "lower max_correlation (now " << max_correlation_
         << "), which caps the covariance's correlations and scales its variances down with them";
  text << "; or run a longer chain (length)";
}

void MCMC::WriteSmallProposalsAdvice(std::ostream& text) const {
  // The default adaptation, at the first accepted proposal, measures the rate on the proposals up to it alone,
  // which after a run of rejections shrinks the step size far below what the chain accepts at about 0.24.
  const bool adapted_at_first_acceptance = !adaptations_.empty() && adaptations_.front().accepted == 1;
  text << "Its proposals are too small: raise step_size (the chain ";
  if (!adapted_at_first_acceptance && !adaptations_.empty())
    text << "started with " << adaptations_.front().previous_step_size << " and ";
  text << "ended with " << step_size_
       << "), and let the step size adapt only once the chain has accepted enough proposals to measure its "
          "acceptance rate, with counts of 100 or more in adapt_stepsize_at";
  if (adapted_at_first_acceptance) {
    const Adaptation& first = adaptations_.front();
    text << " (at a count of 1, the default, it adapts on the proposals up to the first accepted one alone: here "
         << Proposals(first.proposals) << ", which took it from " << first.previous_step_size << " to "
         << first.step_size << ")";
  }
  text << "; or run a longer chain (length)";
}

bool MCMC::AcceptJump(double previous_target, double current_target) {
  // A target that is not a number would pass the comparison below as if it were no worse, and the chain would be
  // lost; one that is infinite is no point of the posterior either. Both are refused without a draw.
  if (!std::isfinite(current_target)) return false;
  double ratio = 1.0;
  if (current_target - previous_target > 0.0) ratio = std::exp(previous_target - current_target);
  if (ratio - 1.0 < kRatioTolerance && ratio - 1.0 > -kRatioTolerance) return true;
  return utilities::RandomNumberGenerator::Instance().uniform(0.0, 1.0) < ratio;
}

void MCMC::UpdateStepSize() {
  if (jumps_since_adapt_ == 0 || successful_jumps_since_adapt_ == 0) return;
  if (std::find(adapt_stepsize_at_.begin(), adapt_stepsize_at_.end(), successful_jumps_) == adapt_stepsize_at_.end())
    return;

  const double rate = static_cast<double>(successful_jumps_since_adapt_) / jumps_since_adapt_;
  const double previous_step_size = step_size_;
  step_size_ *= kAdaptationFactor * rate;
  if (!(step_size_ - kMinimumStepSize >= 0.0)) step_size_ = kMinimumStepSize / (2.0 - step_size_ / kMinimumStepSize);
  adaptations_.push_back({successful_jumps_, jumps_, rate, previous_step_size, step_size_});
  jumps_since_adapt_ = 0;
  successful_jumps_since_adapt_ = 0;
}

bool MCMC::GenerateNewCandidates() {
  if (t_proposal_)
    FillMultivariateT(step_size_);
  else
    FillMultivariateNormal(step_size_);
  return CandidatesWithinBounds() && BlocksAcceptCandidates();
}

void MCMC::GenerateRandomStart() {
  attempt_start_ = candidates_;
  if (candidates_.size() != estimate_count_) LOG_CODE_ERROR() << "candidates_.size() != estimate_count_";
  for (unsigned attempt = 0; attempt < kMaxStartAttempts; ++attempt) {
    candidates_ = attempt_start_;
    // The random start is always normal, whatever the proposal distribution.
    FillMultivariateNormal(start_);
    if (CandidatesWithinBounds() && BlocksAcceptCandidates()) return;
  }
  LOG_FATAL() << parameters_.location("start") << ": " << kMaxStartAttempts << " random starts drawn with a scale of "
              << start_ << " all fell outside the bounds of the estimates" << WhereBlocksRefuse()
              << ". Lower start (0 starts the chain at the fitted values)";
}

void MCMC::FillMultivariateNormal(double step) {
  utilities::RandomNumberGenerator& random = utilities::RandomNumberGenerator::Instance();
  for (unsigned k = 0; k < estimate_count_; ++k) normal_draws_[k] = random.normal(0.0, 1.0);
  for (unsigned j = 0; j < estimate_count_; ++j) {
    double sum = 0.0;
    for (unsigned k = 0; k < estimate_count_; ++k) sum += cholesky_factor_(j, k) * normal_draws_[k];
    // A fixed estimate keeps its value, though its draw shapes the free ones.
    if (estimate_free_flags_[j]) candidates_[j] += sum * step;
  }
}

void MCMC::FillMultivariateT(double step) {
  utilities::RandomNumberGenerator& random = utilities::RandomNumberGenerator::Instance();
  for (unsigned k = 0; k < estimate_count_; ++k) {
    normal_draws_[k] = random.normal(0.0, 1.0);
    const double chi_squared = random.chi_squared(static_cast<int>(df_));
    t_weights_[k] = std::sqrt(static_cast<double>(df_) / chi_squared);
  }
  for (unsigned j = 0; j < estimate_count_; ++j) {
    double sum = 0.0;
    for (unsigned k = 0; k < estimate_count_; ++k) sum += cholesky_factor_(j, k) * normal_draws_[k] * t_weights_[k];
    if (estimate_free_flags_[j]) candidates_[j] += sum * step;
  }
}

void MCMC::PrepareCandidates() {
  estimates_ = estimates::Manager::Instance().GetEnabled();
  if (estimates_.size() != estimate_count_) {
    LOG_CODE_ERROR() << "The MCMC was built with " << estimate_count_ << " enabled estimates but there are now "
                     << estimates_.size();
  }
  candidates_.resize(estimate_count_);
  estimate_free_flags_.assign(estimate_count_, false);
  lower_bounds_.resize(estimate_count_);
  upper_bounds_.resize(estimate_count_);
  for (unsigned i = 0; i < estimate_count_; ++i) {
    Estimate& estimate = *estimates_[i];
    // The chain moves each estimate on the minimiser's scale, the scale of its bounds and of the covariance matrix.
    candidates_[i] = estimate.GetValue().value();
    estimate_free_flags_[i] = IsFree(estimate);
    lower_bounds_[i] = estimate.lower_bound().value();
    upper_bounds_[i] = estimate.upper_bound().value();
  }
  normal_draws_.assign(estimate_count_, 0.0);
  t_weights_.assign(estimate_count_, 0.0);
  tried_values_.clear();
  rules_read_ = false;
  for (unsigned i = 0; i < estimate_count_; ++i) {
    const Estimate& estimate = *estimates_[i];
    if (!estimate_free_flags_[i]) continue;
    tried_values_.push_back({estimate.target(), 0.0});
    if (estimate.owner() == nullptr) continue;
    for (const base::Rule* rule : estimate.owner()->rules())
      rules_read_ = rules_read_ || rule->Reads(estimate.target());
  }
  previous_candidates_ = candidates_;
  attempt_start_ = candidates_;
  current_point_.values_.assign(estimate_count_, 0.0);
  // Each entry adapts the step size at most once, so the chain adds nothing to the list once it runs.
  adaptations_.reserve(adapt_stepsize_at_.size());
}

void MCMC::StopWithoutFreeEstimate(const std::vector<std::shared_ptr<Estimate>>& enabled,
                                   const utilities::logging::Origin& caller) const {
  const auto held_count = static_cast<std::size_t>(std::count_if(
      enabled.begin(), enabled.end(), [](const std::shared_ptr<Estimate>& estimate) { return estimate->mcmc(); }));
  std::ostringstream what_to_do;
  if (enabled.empty())
    what_to_do << "No estimate is enabled: add an @estimate block with mcmc false for each value the chain should "
                  "move";
  else if (held_count == enabled.size())
    what_to_do << "Every enabled estimate keeps mcmc true: add mcmc false to the @estimate block of each estimate "
                  "the chain should move";
  else if (held_count > 0)
    what_to_do << "The enabled estimates are " << held_count << " with mcmc true and " << enabled.size() - held_count
               << " with equal bounds: add mcmc false to the @estimate block of each estimate the chain should move";
  else
    what_to_do << "Every enabled estimate says mcmc false but has equal bounds: give the estimates the chain should "
                  "move bounds that differ";
  LOG_FATAL_FOR(caller)
      << "While building the MCMC system the number of active estimates was 0. You need at least 1 "
         "non-fixed MCMC estimate. The chain moves an estimate only when its @estimate block says mcmc "
         "false and its bounds differ; mcmc true, the default, holds it at its fitted value. "
      << what_to_do.str();
}

void MCMC::WarnOfStartingFit() const {
  // Without a minimiser the covariance matrix cannot be taken either, which AdjustCovarianceMatrix reports.
  if (!minimiser_) return;
  const Minimiser::Ending& ending = minimiser_->ending();
  const std::vector<const Estimate*>& flat = ending.flat_estimates;
  if (!ending.words.empty() && !ending.converged) {
    std::ostringstream text;
    text << "The MCMC chain starts from a fit whose search ended \"" << ending.words
         << "\" instead of converging at a minimum: the chain's start may be no minimum, and the covariance matrix "
            "that shapes its proposals, made from the Hessian there, not that of a minimum. ";
    if (!flat.empty()) {
      // The bounds keep the posterior proper along a flat direction; but the curvature there is rounding, so the
      // covariance matrix has no true scale along it, and what the chain samples there is the bounds, not the data.
      text << "The objective is flat there along " << estimates::EstimatesOf(flat)
           << (flat.size() == 1 ? " (its curvature along it" : " (its curvature along them")
           << " is within rounding of 0), which neither the data nor the priors determine: the covariance matrix "
              "shapes the proposals along that direction by rounding alone, and "
              "along it the chain samples what the bounds allow, not what the data say. "
           << (flat.size() == 1 ? "Fix it or give it a prior. " : "Fix one of them or give them priors. ");
    }
    text << "See the end of the search above, and fit the model until its search converges before taking the chain "
            "for a sample of the posterior";
    LOG_WARNING() << text.str();
  }
  // Where the covariance was made from the Hessian raised to a floor, the warning of that says what this would.
  const std::string fault = minimiser_->HessianFault();
  if (!fault.empty() && minimiser_->covariance_lift().raised == 0) {
    LOG_WARNING() << "The Hessian of minimiser " << minimiser_->label() << " at the fit the MCMC chain starts from "
                  << fault
                  << ": it is not the curvature of a minimum, and the covariance matrix made from it, which shapes "
                     "the chain's proposals, is not that of a minimum. "
                  << kRefitAtAMinimum;
  }
}

void MCMC::StopForCovarianceWithoutFactor() const {
  // The cap on the correlations scales every variance by max_correlation too, which can leave a matrix that is
  // not positive definite even though the fit's was: then the adjustment is what to change.
  Matrix factor;
  const Matrix& fit = minimiser_->covariance_matrix();
  const bool fit_has_factor = Factorise(fit, factor);
  if (covariance_adjustment_method_ != "none" && fit_has_factor) {
    LOG_FATAL() << parameters_.location("max_correlation")
                << ": Cholesky decomposition failed. The covariance matrix of the fit is positive definite, but not "
                   "once covariance_adjustment_method "
                << covariance_adjustment_method_ << " has capped its correlations at " << max_correlation_
                << ", which scales every variance by max_correlation too. Set max_correlation to 1, or "
                   "covariance_adjustment_method to none, to use the covariance of the fit. Cannot continue MCMC";
  }
  // Otherwise the fit's own matrix has no factor: method none hands it to the proposals as it is. Its eigenvalues
  // tell a matrix that is not positive definite from one that is, but too near singular to factorise.
  minimisers::MinimumCheck::Matrix rows(fit.size1(), std::vector<double>(fit.size2(), 0.0));
  for (std::size_t i = 0; i < fit.size1(); ++i) {
    for (std::size_t j = 0; j < fit.size2(); ++j) rows[i][j] = fit(i, j);
  }
  std::string fault = minimisers::MinimumCheck::Fault(rows, std::vector<bool>(rows.size(), true));
  if (fault.empty()) fault = "is not positive definite";
  if (covariance_adjustment_method_ == "none") {
    LOG_FATAL() << parameters_.location("covariance_adjustment_method")
                << ": Cholesky decomposition failed. The covariance matrix of the fit " << fault
                << ", and "
                   "covariance_adjustment_method none uses it for the proposals as it is. "
                << kRefitAtAMinimum
                << "; or set covariance_adjustment_method to covariance with a max_correlation below 1, whose cap on "
                   "the correlations can make the matrix positive definite. Cannot continue MCMC";
  }
  LOG_FATAL() << parameters_.location("covariance_adjustment_method")
              << ": Cholesky decomposition failed. The covariance matrix of the fit " << fault
              << ", nor "
                 "once covariance_adjustment_method "
              << covariance_adjustment_method_ << " has capped its correlations at " << max_correlation_ << ". "
              << kRefitAtAMinimum << ". Cannot continue MCMC";
}

void MCMC::StopForProposalsOutOfBounds() {
  LOG_FATAL() << parameters_.location("step_size") << ": the last " << kMaxProposalsOutOfBounds
              << " proposals all fell outside the bounds of the estimates" << WhereBlocksRefuse()
              << ", so the chain cannot move from the point it stands at. The step size is now " << step_size_
              << " (in units of the covariance matrix); lower step_size";
}

bool MCMC::CandidatesWithinBounds() const {
  for (unsigned i = 0; i < estimate_count_; ++i) {
    const double candidate = candidates_[i];
    // Written so that a candidate that is not a number is out of bounds too.
    if (!(candidate >= lower_bounds_[i] && candidate <= upper_bounds_[i])) return false;
  }
  return true;
}

bool MCMC::BlocksAcceptCandidates() {
  if (!rules_read_) return true;
  // The free candidates, as WriteCandidatesToModel would write them.
  std::size_t tried = 0;
  for (unsigned i = 0; i < estimate_count_; ++i) {
    if (estimate_free_flags_[i]) tried_values_[tried++].value = estimates_[i]->ModelValue(candidates_[i]);
  }
  return estimates::AtTriedValues(tried_values_, [this] {
    for (unsigned i = 0; i < estimate_count_; ++i) {
      const Estimate& estimate = *estimates_[i];
      if (estimate.owner() != nullptr && estimate.owner()->BrokenRuleReading(estimate.target()) != nullptr)
        return false;
    }
    return true;
  });
}

const char* MCMC::WhereBlocksRefuse() const { return rules_read_ ? " or where a block refuses their values" : ""; }

void MCMC::WriteCandidatesToModel() {
  // A fixed estimate keeps the minimiser's value exactly, without a round trip through its transformation.
  for (unsigned i = 0; i < estimate_count_; ++i) {
    if (estimate_free_flags_[i]) estimates_[i]->SetValue(candidates_[i]);
  }
}

void MCMC::ReturnModelToChainPoint() {
  if (model_at_chain_point_) return;
  WriteCandidatesToModel();
  Model::Instance()->FullIteration();
  model_at_chain_point_ = true;
}

double MCMC::Target(double score) const {
  // A density of the model's value x is one of the chain's value y times |dx/dy|.
  double log_jacobian = 0.0;
  for (unsigned i = 0; i < estimate_count_; ++i) {
    if (estimate_free_flags_[i]) log_jacobian += estimates_[i]->LogJacobian();
  }
  return score - log_jacobian;
}

void MCMC::RecordCurrentPoint(const mcmc::ChainObjective& objective) {
  current_point_.score_ = objective.score();
  current_point_.likelihood_ = objective.likelihoods();
  current_point_.prior_ = objective.priors();
  current_point_.penalty_ = objective.penalties();
  current_point_.additional_priors_ = objective.additional_priors();
  // The model's own values, as the estimate reports print them, whatever scale the chain moves them on.
  for (unsigned i = 0; i < estimate_count_; ++i) current_point_.values_[i] = estimates_[i]->target()->value();
}

void MCMC::StoreLink(double acceptance_rate_since_adapt, double acceptance_rate) {
  mcmc::ChainLink& link = current_point_;
  link.iteration_ = jumps_;
  link.acceptance_rate_since_adapt_ = acceptance_rate_since_adapt;
  link.acceptance_rate_ = acceptance_rate;
  link.step_size_ = step_size_;
  for (mcmc::LinkWriter* writer : link_writers_) writer->WriteLink(links_kept_, link);
  ++links_kept_;
}

}  // namespace korvel
