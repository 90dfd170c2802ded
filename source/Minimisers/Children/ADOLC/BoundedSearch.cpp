#include "Minimisers/Children/ADOLC/BoundedSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "Estimates/Estimate.h"
#include "Minimisers/Children/ADOLC/Callback.h"
#include "Minimisers/Children/ADOLC/SearchBounds.h"
#include "Minimisers/Children/ADOLC/Trace.h"
#include "ObjectiveFunction/ObjectiveFunction.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/Math/BoundedTransform.h"
#include "Utilities/To.h"

namespace korvel {
namespace minimisers {
namespace adolc {

namespace {

constexpr short kTape = 0;
using Reason = SearchOutcome::Reason;

// Which round of the fit a search line speaks of: the first is the fit's own.
std::string OfTheFit(int round) {
  return round == 1 ? " of the fit" : " of round " + std::to_string(round) + " of the fit";
}

// The estimates whose gradient is not finite, each on a line with its block, or nothing when all are finite.
std::string NotFiniteGradient(const CallBack& callback, const std::vector<double>& gradient) {
  std::ostringstream lines;
  for (std::size_t i = 0; i < gradient.size(); ++i) {
    if (std::isfinite(gradient[i])) continue;
    if (lines.tellp() > 0) lines << '\n';
    const Estimate* estimate = callback.CandidateEstimate(i);
    lines << (estimate != nullptr ? estimate->location() : callback.CandidateLabel(i)) << " is "
          << utilities::NonFiniteText(gradient[i]);
  }
  return lines.str();
}

// An objective in six significant digits, or, where it differs from other by more than the margin, in as many as tell
// the two apart.
std::string Distinct(double value, double other) {
  if (std::fabs(value - other) > MinimumCheck::kMargin) return utilities::DistinctTexts(value, other).first;
  std::ostringstream text;
  text << value;
  return text.str();
}

// The values of the point, each within its bounds: the sine map puts a value at a bound one rounding beyond it at
// times, where a search cannot start.
std::vector<adouble> WithinBounds(const BoundedPoint& point) {
  std::vector<adouble> values(point.size());
  for (int i = 0; i < point.size(); ++i) values[i] = std::min(std::max(point.value(i), point.lower(i)), point.upper(i));
  return values;
}

}  // namespace

BoundedSearch::BoundedSearch(CallBack& callback, Trace& trace, const std::vector<adouble>& lower_bounds,
                             const std::vector<adouble>& upper_bounds, int max_iterations, int max_evaluations,
                             double gradient_tolerance, int fresh_start_after)
    : callback_(callback),
      trace_(trace),
      n_(static_cast<int>(lower_bounds.size())),
      tolerance_(gradient_tolerance),
      fresh_start_after_(fresh_start_after),
      search_(n_, max_evaluations, max_iterations, gradient_tolerance),
      tape_(kTape, n_, 1, KeptTape::Derivatives::kGradientAndHessian, callback.EachRunIsRead(),
            [this](const std::vector<double>& point, std::vector<double>& values) { RecordObjective(point, values); }),
      point_(lower_bounds, upper_bounds),
      x_(n_, 0.0),
      gradient_(n_, 0.0),
      taped_point_(n_, 0.0),
      tape_values_(1, 0.0) {}

void BoundedSearch::MapStartValues(const std::vector<adouble>& start_values) {
  point_.MapStartValues(start_values);
  (trace_.Write() << "Start Values (scaled): ").List(point_.scaled(), ", ");
}

void BoundedSearch::EvaluateObjective() {
  trace_.Write() << "About to trace the objective (model)";
  for (int i = 0; i < n_; ++i) taped_point_[i] = point_.scaled(i);
  // The candidates and the penalty as the tape computes them, for the trace; a new tape works them out again.
  point_.Map();
  (trace_.Write() << "candidates (unscaled): ").List(point_.values(), ", ");
  trace_.Begin() << "Running Model: Start -->";
  const bool rounded_start = status() == FMM::kStart && point_.StartRounded();
  if (rounded_start) callback_.TryTheNextPoint();
  tape_.Evaluate(taped_point_, tape_values_);
  const bool start_refused = rounded_start && CallBack::LastRunRefused();
  // The map's rounding moved the start into a state the model refuses, where the start values themselves need not
  // be: the search starts from them as they were given (a share of exactly 1, not 1.0000000000000004).
  if (start_refused) {
    point_.KeepStartExact();
    tape_.Evaluate(taped_point_, tape_values_);
  }
  score_ = tape_values_[0];
  trace_.Write() << " End";
  if (start_refused)
    trace_.Write() << "The start, as the map rounds it, is a state the model refuses: the search starts from the start "
                      "values as they were given";
  trace_.Write() << "Finished objective function call with score = " << score_ << " (inc Penalty: " << point_.penalty()
                 << ")";
  if (std::isfinite(score_)) return;
  if (status() != FMM::kStart) {
    ++refused_trials_;
    return;
  }
  LOG_FATAL() << "The objective function is " << utilities::NonFiniteText(score_)
              << " where the search starts, and a search cannot begin from a value that is not finite. "
              << ObjectiveFunction::WhyNotFinite(callback_.NonFiniteComponents());
}

void BoundedSearch::RecordObjective(const std::vector<double>& point, std::vector<double>& values) {
  point_.MarkIndependents(point);
  objective_ = callback_(point_.values());
  objective_ += point_.penalty();
  objective_ >>= values[0];
}

void BoundedSearch::TakeGradient() {
  // A gradient is wanted only where the search accepts a point.
  if (status() == FMM::kStart) {
    start_score_ = score_;
    curvature_taken_at_ = score_;
    start_penalty_ = point_.penalty().value();
  }
  best_score_ = score_;
  trace_.Write() << "About to eval gradient";
  (trace_.Write() << "adolc_x: ").List(taped_point_, ", ");
  const int status = tape_.Gradient(gradient_);
  trace_.Write() << "Finished gradient call with status: " << status;
  (trace_.Write() << "gradient: ").List(gradient_, ", ");
  const std::string not_finite = NotFiniteGradient(callback_, gradient_);
  if (!not_finite.empty())
    LOG_FATAL() << "The gradient of the objective function is not finite where the search stands (objective " << score_
                << "), so the search can go no further. The estimates whose gradient is not finite:\n"
                << not_finite;
}

void BoundedSearch::Step() {
  for (int i = 0; i < n_; ++i) x_[i] = point_.scaled(i);
  (trace_.Write() << "before: ").List(x_, ",");
  if (region_)
    region_->Iterate(x_.data(), score_, gradient_.data());
  else
    search_.Iterate(x_.data(), score_, gradient_.data());
  point_.MoveTo(x_);
  (trace_.Write() << "after: ").List(point_.scaled(), ", ");
  trace_.Write() << "FMM score: " << score_;
  trace_.Write() << "FMM Result: " << status();
}

void BoundedSearch::Run() {
  do {
    while (status() >= 0) {
      const int wanted = status();
      if (wanted == FMM::kFunctionWanted || wanted == FMM::kStart) EvaluateObjective();
      if (wanted == FMM::kGradientWanted || wanted == FMM::kStart) TakeGradient();

      Step();
      trace_.Flush();
      if (wanted != FMM::kFunctionWanted && Crawled()) {
        crawled_ = true;
        break;
      }
    }
  } while (!crawled_ && BeginRegionsAgain());
  Conclude();
  tape_.Release();
}

bool BoundedSearch::BeginRegionsAgain() {
  if (!region_ || region_->status() != FMM::kFailed) return false;
  // Only where the steps since the curvature was last taken gained: else the curvature there is what they began
  // with, and the search has stalled.
  if (!(curvature_taken_at_ - best_score_ > MinimumCheck::kMargin)) return false;
  MinimumCheck::Matrix curvature;
  tape_.Hessian(accepted_point(), curvature);
  for (const std::vector<double>& row : curvature) {
    for (double value : row) {
      if (!std::isfinite(value)) return false;
    }
  }
  curvature_taken_at_ = best_score_;
  ++curvatures_taken_;
  trace_.Write() << "The trust-region search begins again at score " << best_score_ << " with the curvature there";
  region_->BeginAgain(x_.data(), curvature);
  point_.MoveTo(x_);
  return region_->status() >= 0;
}

void BoundedSearch::GoOn(int evaluations_elsewhere, int iterations_elsewhere, bool may_stop_again) {
  if (!crawled_) LOG_CODE_ERROR() << "Only a search stopped to start afresh can go on";
  search_.ShortenLimits(evaluations_elsewhere, iterations_elsewhere);
  // It stopped where it had just asked for the objective at a trial point; it goes on, to its limits or for as
  // many iterations again, after which a trust-region search takes over where it crawls still.
  point_.MoveTo(x_);
  crawled_ = false;
  went_on_ = true;
  fresh_start_after_ = may_stop_again ? search_.iterations() + fresh_start_after_ : 0;
}

void BoundedSearch::StepWithinRegions(const BoundedSearch& earlier) {
  // The approximation the search before had learned stays what the fit hands on as its Hessian, where the
  // curvature at the end does not take its place.
  std::vector<std::vector<long double>> factor(n_);
  for (int i = 0; i < n_; ++i) factor[i] = earlier.search_.factor_row(i);
  search_.StartWithFactor(factor);
  inherited_updates_ = earlier.updates();
  MinimumCheck::Matrix curvature = earlier.search_scale_curvature_;
  if (curvature.empty()) {
    // L L' of the learned factor.
    curvature.assign(n_, std::vector<double>(n_, 0.0));
    for (int i = 0; i < n_; ++i) {
      for (int j = 0; j <= i; ++j) {
        long double sum = 0.0L;
        for (int k = 0; k <= j; ++k) sum += factor[i][k] * factor[j][k];
        curvature[i][j] = curvature[j][i] = static_cast<double>(sum);
      }
    }
  }
  region_ = std::make_unique<TrustRegion>(n_, search_.max_evaluations(), search_.max_iterations(), curvature);
}

void BoundedSearch::TakeLearnedCurvatureOf(const BoundedSearch& earlier) {
  std::vector<std::vector<long double>> factor(n_);
  for (int i = 0; i < n_; ++i) factor[i] = earlier.search_.factor_row(i);
  search_.StartWithFactor(factor);
  inherited_updates_ = earlier.updates();
  learned_ = true;
}

void BoundedSearch::TakeCurvaturesOf(const BoundedSearch& earlier) {
  if (earlier.search_scale_curvatures_.empty()) return;
  // At least 1, the curvature of a value whose gradient is its own step across the bounds' half-width; the size of a
  // curvature that is not positive tells the scale all the same.
  std::vector<std::vector<long double>> factor(n_, std::vector<long double>(n_, 0.0L));
  for (int i = 0; i < n_; ++i)
    factor[i][i] = std::sqrt(std::max(1.0L, std::fabs(static_cast<long double>(earlier.search_scale_curvatures_[i]))));
  search_.StartWithFactor(factor);
}

bool BoundedSearch::Crawled() const {
  // The search that follows needs its start and a trial point, and two gradients to take a step and judge it.
  return fresh_start_after_ > 0 && search_.status() == FMM::kFunctionWanted &&
         search_.iterations() >= fresh_start_after_ && search_.max_iterations() - search_.iterations() >= 2 &&
         search_.max_evaluations() - search_.evaluations() >= 2;
}

void BoundedSearch::Conclude() {
  // The mapping is the one every evaluation used, so at a converged point the candidates are those of its last
  // evaluation.
  point_.MoveTo(accepted_point());
  point_.Map();
  outcome_ = SearchOutcome();
  outcome_.stop = crawled_ ? FMM::Stop::kNone : stop();
  outcome_.within_regions = within_regions();
  outcome_.went_on = went_on_;
  outcome_.learned = learned_;
  outcome_.start_score = start_score_;
  outcome_.best_score = best_score_;
  outcome_.best_objective = best_score_ - point_.penalty().value();
  outcome_.tolerance = tolerance_;
  if (crawled_) {
    outcome_.reason = Reason::kCrawled;
    return;
  }
  outcome_.held_at_bound = SearchBounds::Held(point_, gradient_);
  outcome_.at_bound = SearchBounds::FirstNotHeld(point_, outcome_.held_at_bound);
  if (status() == FMM::kLimitReached) {
    outcome_.reason = Reason::kLimit;
    return;
  }
  // An estimate at a bound that does not hold it makes the point no fit and the fit search again whatever the
  // curvature shows, so the curvature is not taken. Elsewhere convergence by the gradient test or the step test
  // says little on its own: the gradient test divides by the size of the objective and is blind where the sine map
  // flattens, the step test stops wherever steps are small; and a search whose line search failed may still have
  // stopped at a minimum, where a line search finds nothing lower.
  if (outcome_.at_bound >= 0) {
    outcome_.reason = Reason::kAtBound;
    return;
  }
  MinimumCheck::Verdict verdict;
  if (n_ > 0) verdict = CheckBestPoint();
  outcome_.TakeVerdict(verdict);
}

void BoundedSearch::BackToBest(const std::vector<double>& best) {
  point_.MoveTo(best);
  point_.Map();
}

void BoundedSearch::FindKinks(int evaluations_left) {
  // One-sided slopes over a short step each way: along a smooth objective they differ by the step times the
  // curvature, across a kink by the jump in its slope.
  constexpr double kStep = 1e-6;
  constexpr double kJump = 1e-2;
  int free = 0;
  for (int i = 0; i < n_; ++i) free += point_.fixed(i) ? 0 : 1;
  if (2 * free > evaluations_left) return;
  evaluations_outside_ = 2 * free;
  const std::vector<double> best = accepted_point();
  std::vector<double> moved = best;
  std::vector<double> values(1, 0.0);
  for (int i = 0; i < n_; ++i) {
    if (point_.fixed(i)) continue;
    double slopes[2];
    for (int side = 0; side < 2; ++side) {
      moved[i] = best[i] + (side == 0 ? -kStep : kStep);
      tape_.Evaluate(moved, values);
      slopes[side] = (side == 0 ? best_score_ - values[0] : values[0] - best_score_) / kStep;
    }
    moved[i] = best[i];
    const double curvature = search_scale_curvatures_.empty() ? 0.0 : search_scale_curvatures_[i];
    const double jump = slopes[1] - slopes[0] - kStep * curvature;
    if (std::isfinite(jump) && std::fabs(jump) > kJump * (1.0 + std::fabs(slopes[0]) + std::fabs(slopes[1])))
      outcome_.kinks.push_back({i, slopes[0], slopes[1]});
  }
  BackToBest(best);
  outcome_.ForgetFlatAlongKinks();
  // The model runs at the point and a step each way along each kink's estimate.
  const int caps_runs = 1 + 2 * static_cast<int>(outcome_.kinks.size());
  if (outcome_.kinks.empty() || evaluations_outside_ + caps_runs > evaluations_left) return;
  evaluations_outside_ += caps_runs;
  FindCatchesAtTheirCaps(best, kStep);
}

void BoundedSearch::FindCatchesAtTheirCaps(const std::vector<double>& best, double step) {
  // The tape holds no record of which catches the model cut: the model runs, outside any tape, at each point.
  BoundedPoint probe(point_);
  const auto caps_at = [this, &probe](const std::vector<double>& scaled) {
    probe.MoveTo(scaled);
    probe.Map();
    callback_(probe.values());
    return processes::CatchCaps::OfLastRun();
  };
  const processes::CatchCaps at_best = caps_at(best);
  std::vector<double> moved = best;
  for (const Kink& kink : outcome_.kinks) {
    for (const double side : {-step, step}) {
      moved[kink.estimate] = best[kink.estimate] + side;
      at_best.AddDiffering(caps_at(moved), outcome_.catches_at_cap);
    }
    moved[kink.estimate] = best[kink.estimate];
  }
}

MinimumCheck::Verdict BoundedSearch::CheckBestPoint() {
  MinimumCheck::Matrix on_search_scale;
  tape_.Hessian(accepted_point(), on_search_scale);
  search_scale_curvature_ = on_search_scale;
  search_scale_curvatures_.assign(n_, 0.0);
  for (int i = 0; i < n_; ++i) search_scale_curvatures_[i] = on_search_scale[i][i];
  curvature_.Take(on_search_scale, gradient_, point_);
  outcome_.checked = true;
  const std::size_t size = static_cast<std::size_t>(n_);
  std::vector<bool> judged(size);
  std::vector<double> values(size), lower(size), upper(size);
  bool any = false;
  for (int i = 0; i < n_; ++i) {
    // An estimate at a bound is warned about on its own; the others are judged without it.
    judged[i] = curvature_.movable()[i] && utilities::math::ReachedBound(point_.scaled(i)) == 0;
    any = any || judged[i];
    values[i] = point_.value(i);
    lower[i] = point_.lower(i);
    upper[i] = point_.upper(i);
  }
  if (!any) return {};
  MinimumCheck::Verdict verdict =
      MinimumCheck::Judge(curvature_.curvature(), curvature_.slope(), values, lower, upper, judged, best_score_);
  if (!callback_.EachRunIsRead()) {
    JudgeWhereTheStepLeads(verdict, judged);
    if (verdict.Passed()) FindDrifts(verdict, judged);
  }
  LOG_INFO() << "The curvature at the converged point predicts a further decrease of " << verdict.predicted_decrease
             << "; directions not curving up: " << verdict.not_positive.size()
             << "; estimates held by a bound: " << verdict.held_by_bound.size();
  return verdict;
}

void BoundedSearch::JudgeWhereTheStepLeads(MinimumCheck::Verdict& verdict, const std::vector<bool>& judged) {
  // Each step takes the slope the search left down quadratically; a valley's curvature falls with it, a bowl's stays.
  constexpr int kMostSteps = 4;
  constexpr double kFalling = 0.5;
  // Two directions of unit length alike enough to be the same one, moved a little.
  constexpr double kAlike = 0.9;
  // A valley whose floor can hide a fall shows at the point as a direction far flatter than the others, on the scale
  // where each estimate's own curvature is 1 (the product of q and a survey's alpha: some 4e-5 of the largest). Each
  // step costs a Hessian, as much as the check itself, so a point whose flattest direction curves at more than this
  // share of the largest, a bowl however its estimates correlate, takes none.
  constexpr double kValleyShare = 1e-3;
  if (!verdict.not_positive.empty() || !verdict.not_finite.empty() || verdict.newton_step.empty()) return;
  if (verdict.flattest.curvature > kValleyShare * verdict.largest_curvature) return;
  const std::vector<double> best = accepted_point();
  std::vector<double> at = best;
  const MinimumCheck::Verdict* last = &verdict;
  MinimumCheck::Verdict there_verdict;
  std::vector<double> values(1, 0.0), gradient, estimates(n_), lower(n_), upper(n_);
  for (int i = 0; i < n_; ++i) {
    lower[i] = point_.lower(i);
    upper[i] = point_.upper(i);
  }
  BoundedPoint moved(point_);
  for (int step = 0; step < kMostSteps && evaluations() < max_evaluations(); ++step) {
    ++check_evaluations_;
    // The Newton step, in estimate units, onto the search's scale through the slope of the sine map.
    std::vector<double> there = at;
    for (int i = 0; i < n_; ++i) {
      const double slope = utilities::math::BoundedTransformSlopes(at[i], lower[i], upper[i]).first;
      if (slope != 0.0) there[i] += last->newton_step[i] / slope;
    }
    MinimumCheck::Matrix on_search_scale;
    tape_.Evaluate(there, values);
    tape_.Gradient(gradient);
    tape_.Hessian(there, on_search_scale);
    moved.MoveTo(there);
    moved.Map();
    FitCurvature curvature;
    curvature.Take(on_search_scale, gradient, moved);
    for (int i = 0; i < n_; ++i) estimates[i] = moved.value(i);
    MinimumCheck::Verdict next =
        MinimumCheck::Judge(curvature.curvature(), curvature.slope(), estimates, lower, upper, judged, values[0]);
    // Flat there, or curving down along the direction that was flattest, by no more than it curved up: the step
    // crossed the valley's floor, where the straight line's curvature changes its sign with the slope.
    bool flat_found = false;
    for (const MinimumCheck::Direction& direction : next.not_positive) {
      double alike = 0.0;
      for (std::size_t i = 0; i < direction.components.size(); ++i)
        alike += direction.components[i] * last->flattest.components[i];
      const bool crossed = std::fabs(alike) >= kAlike && -direction.curvature <= last->flattest.curvature;
      if (flat_found || !(direction.flat || crossed)) continue;
      MinimumCheck::FlatWhereTheStepLeads(verdict, direction);
      flat_found = true;
    }
    if (flat_found || !next.not_positive.empty() || !next.not_finite.empty() || next.newton_step.empty()) break;
    if (!(next.flattest.curvature < kFalling * last->flattest.curvature)) break;
    there_verdict = next;
    last = &there_verdict;
    at = there;
  }
  BackToBest(best);
}

void BoundedSearch::FindDrifts(const MinimumCheck::Verdict& verdict, const std::vector<bool>& judged) {
  constexpr std::size_t kMostFollowers = 3;
  outcome_.drifts.clear();
  std::vector<std::pair<int, int>> held;
  for (const HeldAtBound& at : outcome_.held_at_bound) held.push_back({at.estimate, at.side});
  for (const MinimumCheck::HeldByBound& by : verdict.held_by_bound)
    held.push_back({static_cast<int>(by.estimate), by.bound});
  if (held.empty()) return;
  const MinimumCheck::Matrix& curvature = curvature_.curvature();
  const std::vector<double> best = accepted_point();
  std::vector<double> start(n_);
  for (int j = 0; j < n_; ++j) start[j] = point_.value(j);
  std::vector<double> values(1, 0.0);
  bool moved_any = false;
  for (const std::pair<int, int>& at : held) {
    const std::size_t i = static_cast<std::size_t>(at.first);
    // The others follow among the estimates judged, those short of a bound that holds them too, within their bounds.
    std::vector<bool> flagged = judged;
    flagged[i] = true;
    std::vector<double> direction = MinimumCheck::Following(curvature, flagged, i);
    if (direction.empty()) continue;
    // Back from the bound: against its side, half the width of its bounds at most, and no other past its own.
    for (double& component : direction) component *= -at.second;
    double reach = 0.5 * (point_.upper(at.first) - point_.lower(at.first));
    for (int j = 0; j < n_; ++j) {
      if (direction[j] == 0.0 || j == at.first) continue;
      const double room = (direction[j] > 0.0 ? point_.upper(j) : point_.lower(j)) - start[j];
      reach = std::min(reach, 0.99 * room / direction[j]);
    }
    if (!(reach > 0.0)) continue;
    if (evaluations() >= max_evaluations()) break;
    ++check_evaluations_;
    std::vector<double> there(n_);
    for (int j = 0; j < n_; ++j) {
      const double value = start[j] + reach * direction[j];
      there[j] = direction[j] == 0.0
                     ? best[j]
                     : utilities::math::InverseBoundedTransform(value, point_.lower(j), point_.upper(j)).value();
    }
    tape_.Evaluate(there, values);
    moved_any = true;
    const double change = values[0] - best_score_;
    if (!(std::fabs(change) <= MinimumCheck::kMargin)) continue;
    // The followers by how far they move on the scale where each one's own curvature is 1.
    std::vector<std::pair<double, int>> moves;
    for (int j = 0; j < n_; ++j) {
      if (j == at.first || direction[j] == 0.0) continue;
      moves.push_back({std::fabs(direction[j]) * std::sqrt(std::fabs(curvature[j][j])), j});
    }
    std::stable_sort(moves.begin(), moves.end(), [](const std::pair<double, int>& x, const std::pair<double, int>& y) {
      return x.first > y.first;
    });
    Drift drift{at.first, start[i] + reach * direction[i], change, {}, 0};
    for (std::size_t k = 0; k < moves.size(); ++k) {
      if (k < kMostFollowers)
        drift.followers.push_back(moves[k].second);
      else
        ++drift.other_followers;
    }
    outcome_.drifts.push_back(drift);
  }
  if (!moved_any) return;
  BackToBest(best);
}

std::string BoundedSearch::Why() const {
  std::ostringstream why;
  switch (outcome_.reason) {
    case Reason::kCrawled:
      why << "it took " << iterations() << " iterations without converging";
      break;
    case Reason::kAtBound: {
      const double scaled = point_.scaled(outcome_.at_bound);
      why << "estimate " << callback_.CandidateLabel(outcome_.at_bound)
          << (utilities::math::FoldedBack(scaled) ? " went past its " : " stands at its ")
          << (utilities::math::ReachedBound(scaled) > 0 ? "upper" : "lower") << " bound on the search's scale";
      break;
    }
    case Reason::kCurvatureNotFinite:
      why << "the curvature there cannot be computed";
      break;
    case Reason::kNotCurvingUp:
      why << "the objective does not curve upwards in every direction there";
      break;
    default:
      why << "the curvature there predicts a further decrease of " << outcome_.further_decrease;
      if (outcome_.line_search_failed()) why << ", where " << SearchWarnings::Stopped(outcome_.stop);
  }
  return why.str();
}

std::vector<adouble> BoundedSearch::BestValues() const { return WithinBounds(point_); }

std::vector<int> BoundedSearch::RefusedDownhill(int evaluations_left) {
  // On the search's scale, where its bounds are some 2 apart.
  constexpr double kProbe = 1e-6;
  evaluations_outside_ = 0;
  std::vector<int> refused;
  if (callback_.EachRunIsRead()) return refused;
  std::vector<double> scaled(n_);
  for (int i = 0; i < n_; ++i) scaled[i] = point_.scaled(i);
  BoundedPoint probe(point_);
  for (int i = 0; i < n_ && evaluations_outside_ < evaluations_left; ++i) {
    if (point_.fixed(i) || !std::isfinite(gradient_[i]) || gradient_[i] == 0.0) continue;
    std::vector<double> downhill = scaled;
    downhill[i] -= gradient_[i] > 0.0 ? kProbe : -kProbe;
    probe.MoveTo(downhill);
    probe.Map();
    ++evaluations_outside_;
    if (!std::isfinite(callback_(probe.values()).value())) refused.push_back(i);
  }
  return refused;
}

std::vector<adouble> BoundedSearch::RestartValues(int evaluations_left) {
  moved_in_.clear();
  evaluations_outside_ = 0;
  // The objective itself at the best point: the score less the bound penalty there.
  restart_objective_ = best_score_ - point_.penalty().value();
  // The run that probes the objective off the bounds leaves the next search its start and a trial point.
  if (callback_.EachRunIsRead() || evaluations_left < 3) return BestValues();
  std::vector<double> scaled(n_);
  for (int i = 0; i < n_; ++i) {
    scaled[i] = point_.scaled(i);
    const int side = utilities::math::ReachedBound(scaled[i]);
    if (point_.fixed(i) || side == 0 || utilities::math::FoldedBack(scaled[i]) ||
        SearchBounds::Holds(outcome_.held_at_bound, i))
      continue;
    // At +-1 and beyond the map shows the search no slope of the objective at all: the objective at the edge tells.
    if (std::fabs(scaled[i]) < 1.0 && !(side * SearchBounds::ObjectiveSlope(point_, gradient_, i) > 0.0)) continue;
    scaled[i] = utilities::math::NearBoundEdge(side);
    moved_in_.push_back(i);
  }
  if (moved_in_.empty()) return BestValues();
  BoundedPoint moved(point_);
  moved.MoveTo(scaled);
  moved.Map();
  // Inside the zone the bound penalty is 0.
  const double score = callback_(moved.values()).value();
  evaluations_outside_ = 1;
  if (score < best_score_) {
    restart_objective_ = score;
    return WithinBounds(moved);
  }
  moved_in_.clear();
  return BestValues();
}

void BoundedSearch::WriteRestart(int round, int search, const RestartRule::Decision& next) {
  Trace::Line line = trace_.Write();
  line << "Search " << search << OfTheFit(round) << ", at most " << RestartRule::kMostSearches;
  const std::string where = " from the best point of the last at objective " +
                            Distinct(restart_objective_, start_score_ - start_penalty_) + " (" + Why() + ")";
  if (next.next == RestartRule::Next::kRegion) {
    line << ", goes on" << where << " with a trust-region search on "
         << (search_scale_curvature_.empty() ? "the curvature the last had learned" : "the curvature there");
  } else if (next.next == RestartRule::Next::kLearned) {
    line << ", starts" << where << ", with the curvature the quasi-Newton search before it had learned and tolerance "
         << next.tolerance;
  } else {
    line << ", starts" << where << ", with a fresh curvature"
         << (search_scale_curvatures_.empty() ? "" : ", each estimate's own there,") << " and tolerance "
         << next.tolerance;
  }
  if (moved_in_.empty()) return;
  line << "; where the objective falls away from a bound it starts";
  for (std::size_t k = 0; k < moved_in_.size(); ++k) {
    const int i = moved_in_[k];
    const int side = utilities::math::ReachedBound(point_.scaled(i));
    line << (k == 0 ? " " : ", ") << callback_.CandidateLabel(i) << " at " << utilities::math::NearBoundEdge(side)
         << " on the search's scale, off its " << (side > 0 ? "upper" : "lower") << " bound";
  }
}

void BoundedSearch::WriteGoOn(int round, int search, int earlier, double earlier_best_objective) const {
  trace_.Write() << "Search " << search << OfTheFit(round) << ", at most " << RestartRule::kMostSearches
                 << ", is search " << earlier << " going on from where it was stopped, at objective "
                 << earlier_best_objective
                 << ", with the curvature it had learned: the search afresh before it ended no more than "
                 << MinimumCheck::kMargin << " below that (" << Why() << ")";
}

void BoundedSearch::WriteEnding(RestartRule::End end, const Limits& limits, int evaluations_left) {
  // Kinks are named only in an ending's warnings, so they are looked for only here; the search's tape is released
  // by now, and the runs that look for them record and release one of their own.
  evaluations_outside_ = 0;
  if (!outcome_.converged() && outcome_.checked && !callback_.EachRunIsRead()) {
    FindKinks(evaluations_left);
    tape_.Release();
  }
  // The search's limits are what the fit had left when it started, less what it took.
  const bool by_evaluations = limit() == FMM::Limit::kEvaluations;
  SearchWarnings::Write({outcome_, point_, callback_, end, limit(),
                         by_evaluations ? limits.evaluations : limits.iterations, max_evaluations() - evaluations() < 2,
                         max_iterations() - iterations() < 2});
  trace_.Write() << Ending();
}

std::string BoundedSearch::Ending() const {
  if (outcome_.converged()) return "VUZ CONVERGENCE";
  if (outcome_.reason == Reason::kLimit) return "Max Evaluations";
  return "Convergence Unclear";
}

adouble BoundedSearch::FinalRun() { return callback_(point_.values()); }

int BoundedSearch::moving() const { return curvature_.moving(); }

void BoundedSearch::WriteFinalCandidates() { (trace_.Write() << "final: ").List(point_.values(), ", "); }

void BoundedSearch::TakeCurvatureAtBestPoint() {
  if (curvature_.known() || n_ == 0) return;
  // The search released its tape when it ended; one recorded at the best point gives its gradient and curvature.
  // The best point is that of the search that stepped, the trust region where there is one.
  const std::vector<double> best = accepted_point();
  tape_.Evaluate(best, tape_values_);
  std::vector<double> gradient;
  tape_.Gradient(gradient);
  MinimumCheck::Matrix on_search_scale;
  tape_.Hessian(best, on_search_scale);
  // Recording moves the point: the curvature is turned into estimate units, and the final run made, at the best.
  point_.MoveTo(best);
  point_.Map();
  curvature_.Take(on_search_scale, gradient, point_);
  tape_.Release();
}

bool BoundedSearch::CurvatureGivesScales() const {
  for (int i = 0; i < n_; ++i) {
    if (!curvature_.movable()[i]) continue;
    if (curvature_.curvature()[i][i] == 0.0) return false;
    for (int j = 0; j < n_; ++j) {
      if (curvature_.movable()[j] && !std::isfinite(curvature_.curvature()[i][j])) return false;
    }
  }
  return true;
}

void BoundedSearch::WriteHessian(std::vector<std::vector<double>>& hessian, bool scale) {
  const std::size_t size = static_cast<std::size_t>(n_);
  if (hessian.size() < size)
    LOG_CODE_ERROR() << "The hessian has " << hessian.size() << " rows for " << size << " parameters";
  for (int i = 0; i < n_; ++i) {
    if (hessian[i].size() < size)
      LOG_CODE_ERROR() << "The hessian has " << hessian[i].size() << " columns for " << size << " parameters";
  }
  curvature_fault_ = curvature_.known() ? MinimumCheck::Fault(curvature_.curvature(), curvature_.movable())
                                        : std::string("was not taken");
  // A curvature that is not positive definite is still the objective's, which the covariance made from it raises to
  // a floor only where it is not positive or within rounding of 0 (see Minimiser::BuildCovarianceMatrix); the
  // search's approximation holds its starting guess in directions the updates never reached. Only a curvature that
  // was not taken, is not finite or gives an estimate no curvature of its own, the scale of that floor, leaves the
  // approximation.
  hessian_from_curvature_ = scale && curvature_.known() && CurvatureGivesScales();
  if (hessian_from_curvature_) {
    for (int i = 0; i < n_; ++i) {
      for (int j = 0; j < n_; ++j) hessian[i][j] = curvature_.curvature()[i][j];
    }
    return;
  }
  for (int i = 0; i < n_; ++i) {
    for (int j = 0; j < n_; ++j) {
      double sum = 0.0;
      for (int k = 0; k <= std::min(i, j); ++k)
        sum += static_cast<double>(search_.factor_row(i)[k]) * static_cast<double>(search_.factor_row(j)[k]);
      hessian[i][j] = sum;
    }
  }
  if (!scale) return;
  // The chain rule at a minimum: d2f/dx2 = d2f/dy2 (dy/dx)^2, with dy/dx from the bounded transform.
  std::vector<double> derivative(n_, 0.0);
  for (int i = 0; i < n_; ++i)
    derivative[i] = utilities::math::BoundedTransformDerivative(point_.value(i), point_.lower(i), point_.upper(i));
  for (int i = 0; i < n_; ++i) {
    for (int j = 0; j < n_; ++j) hessian[i][j] *= derivative[i] * derivative[j];
  }
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
