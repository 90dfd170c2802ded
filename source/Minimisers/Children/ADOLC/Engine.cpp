#include "Minimisers/Children/ADOLC/Engine.h"

#include <adolc/adolc_fatalerror.h>
#include <adolc/taping.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "Minimisers/Children/ADOLC/Callback.h"
#include "Minimisers/Children/ADOLC/FMM.h"
#include "Minimisers/Children/ADOLC/TapeBuffers.h"
#include "Minimisers/Children/ADOLC/Trace.h"
#include "Minimisers/MinimumCheck.h"
#include "ObjectiveFunction/ObjectiveFunction.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/Math/BoundedTransform.h"
#include "Utilities/To.h"

namespace korvel {
namespace minimisers {
namespace adolc {

namespace {

constexpr short kTape = 0;
// What every warning of an estimate that a bound stopped ends with.
constexpr const char* kStallAtABound =
    ". The convergence test cannot tell a minimum there from a stall: widen the bound or start the search elsewhere";

// One search over bounded values, step by step: the start values mapped onto the search's scale, a tape of the
// objective for every function value the search asks for, a gradient from the last tape wherever it asks for one,
// the final run, and the Hessian in estimate units.
class BoundedSearch {
 public:
  BoundedSearch(CallBack& callback, const std::vector<adouble>& lower_bounds, const std::vector<adouble>& upper_bounds,
                int max_iterations, int max_evaluations, double gradient_tolerance);

  // Maps the start values onto the search's scale and writes them.
  void MapStartValues(const std::vector<adouble>& start_values);
  // Hands the search what it asks for until it ends, then names the estimates it left at a bound and writes how it
  // ended.
  void Run();
  // Runs the model at the search's last accepted point, outside any tape.
  adouble FinalRun();
  // The ending as the engine reports it: the search's own status, except that a search converged with an estimate
  // at a bound, or with a bound penalty in its score, has failed to show convergence.
  int status() const { return unclear_ ? FMM::kFailed : search_.status(); }
  // The first rows and columns of hessian receive L L^T of the search's factor, in estimate units when scale is set.
  // A factor that fewer BFGS updates than moving estimates shaped still holds much of its starting guess: then, in
  // estimate units, the curvature of the objective at the converged point takes its place where it is positive
  // definite.
  void WriteHessian(std::vector<std::vector<double>>& hessian, bool scale);
  bool hessian_from_curvature() const { return hessian_from_curvature_; }
  int moving() const { return moving_; }
  void WriteFinalCandidates();

  const FMM& search() const { return search_; }
  const std::vector<adouble>& candidates() const { return candidates_; }
  const TapeBuffers::Statistics& last_tape() const { return tape_.last_tape(); }

 private:
  // Fixed estimates sit at their lower bound; the others are mapped from the search's scale into their bounds,
  // adding the penalty for leaving [-1, 1].
  void MapCandidates();
  // A new tape of the objective plus the bound penalty at the current point. A start where it is not finite is an
  // error; at a trial point the search backs away from it.
  void RecordObjective();
  // The gradient at the current point, from the tape just recorded there; one that is not finite is an error, since
  // the search can neither test it nor step along it.
  void TakeGradient();
  // Hands the search the current point, its score and gradient, and takes the point it asks for next.
  void Step();
  // Maps the search's last accepted point: after a limit or a failed line search the last evaluated point is a
  // rejected trial, worse than the point found. The mapping is the one every taped evaluation used, so at a
  // converged point the candidates are those of its last evaluation.
  void MapAcceptedPoint();
  // A warning for each estimate that the accepted point leaves at or beyond a bound; true when there was any.
  bool WarnAtBounds() const;
  // The Hessian and the gradient of the objective at the accepted point on the scale of the bounds (the sine map
  // undone, an estimate's transformation kept), from the last tape, which the search recorded there when it
  // converged. Fixed estimates have rows of 0.
  void TakeCurvature();
  // Whether the converged point is a minimum by its curvature; warns of each way it is not.
  bool ConfirmMinimum();
  void WarnNotMinimum(const MinimumCheck::Verdict& verdict) const;
  void WriteEnding();

  CallBack& callback_;
  const std::vector<adouble>& lower_;
  const std::vector<adouble>& upper_;
  const int n_;
  FMM search_;
  Trace trace_;
  TapeBuffers tape_;
  std::vector<bool> fixed_;
  std::vector<adouble> scaled_;
  std::vector<adouble> candidates_;
  adouble penalty_ = 0.0;
  adouble objective_ = 0.0;
  double score_ = 0.0;
  // The search's point, the gradient, and the point the last tape was recorded at, as plain numbers.
  std::vector<double> x_;
  std::vector<double> gradient_;
  std::vector<double> taped_point_;
  bool unclear_ = false;
  // From TakeCurvature, on the scale of the bounds; curvature_known_ once taken.
  MinimumCheck::Matrix curvature_;
  std::vector<double> slope_;
  std::vector<bool> movable_;
  bool curvature_known_ = false;
  bool hessian_from_curvature_ = false;
  int moving_ = 0;
};

BoundedSearch::BoundedSearch(CallBack& callback, const std::vector<adouble>& lower_bounds,
                             const std::vector<adouble>& upper_bounds, int max_iterations, int max_evaluations,
                             double gradient_tolerance)
    : callback_(callback),
      lower_(lower_bounds),
      upper_(upper_bounds),
      n_(static_cast<int>(lower_bounds.size())),
      search_(n_, max_evaluations, max_iterations, gradient_tolerance),
      tape_(kTape),
      fixed_(n_),
      scaled_(n_),
      candidates_(n_),
      x_(n_, 0.0),
      gradient_(n_, 0.0),
      taped_point_(n_, 0.0) {
  for (int i = 0; i < n_; ++i) fixed_[i] = utilities::math::FixedByBounds(lower_[i].value(), upper_[i].value());
}

void BoundedSearch::MapStartValues(const std::vector<adouble>& start_values) {
  for (int i = 0; i < n_; ++i) {
    if ((start_values[i] - lower_[i]).value() < 0.0) LOG_CODE_ERROR() << "start_values[i] < lower_bounds[i]";
    if ((start_values[i] - upper_[i]).value() > 0.0) LOG_CODE_ERROR() << "start_values[i] > upper_bounds[i]";
    scaled_[i] = utilities::math::InverseBoundedTransform(start_values[i], lower_[i], upper_[i]);
  }
  (trace_.Write() << "Start Values (scaled): ").List(scaled_, ", ");
}

void BoundedSearch::MapCandidates() {
  for (int i = 0; i < n_; ++i) {
    if (fixed_[i])
      candidates_[i] = lower_[i];
    else
      candidates_[i] = utilities::math::BoundedTransform(scaled_[i], penalty_, lower_[i], upper_[i]);
  }
}

void BoundedSearch::RecordObjective() {
  trace_.Write() << "About to trace the objective (model)";
  tape_.Start();
  for (int i = 0; i < n_; ++i) scaled_[i] <<= scaled_[i].value();
  penalty_ = 0.0;
  MapCandidates();
  (trace_.Write() << "candidates (unscaled): ").List(candidates_, ", ");
  trace_.Begin() << "Running Model: Start -->";
  objective_ = callback_(candidates_);
  trace_.Write() << " End";
  objective_ += penalty_;
  objective_ >>= score_;
  tape_.Finish();
  trace_.Write() << "Finished objective function call with score = " << score_ << " (inc Penalty: " << penalty_ << ")";
  if (search_.status() != FMM::kStart || std::isfinite(score_)) return;
  LOG_FATAL() << "The objective function is " << utilities::NonFiniteText(score_)
              << " where the search starts, and a search cannot begin from a value that is not finite. "
              << ObjectiveFunction::WhyNotFinite(callback_.NonFiniteComponents());
}

void BoundedSearch::TakeGradient() {
  trace_.Write() << "About to eval gradient";
  for (int i = 0; i < n_; ++i) taped_point_[i] = scaled_[i].value();
  (trace_.Write() << "adolc_x: ").List(taped_point_, ", ");
  const int status = tape_.Gradient(n_, gradient_.data());
  trace_.Write() << "Finished gradient call with status: " << status;
  (trace_.Write() << "gradient: ").List(gradient_, ", ");
  std::ostringstream not_finite;
  for (int i = 0; i < n_; ++i) {
    if (std::isfinite(gradient_[i])) continue;
    if (not_finite.tellp() > 0) not_finite << ", ";
    not_finite << callback_.CandidateLabel(i) << " (" << utilities::NonFiniteText(gradient_[i]) << ")";
  }
  if (not_finite.tellp() > 0)
    LOG_FATAL() << "The gradient of the objective function is not finite where the search stands (objective " << score_
                << "), so the search can go no further. The estimates whose gradient is not finite: "
                << not_finite.str();
}

void BoundedSearch::Step() {
  for (int i = 0; i < n_; ++i) x_[i] = scaled_[i].value();
  (trace_.Write() << "before: ").List(x_, ",");
  search_.Iterate(x_.data(), score_, gradient_.data());
  for (int i = 0; i < n_; ++i) scaled_[i] = x_[i];
  (trace_.Write() << "after: ").List(scaled_, ", ");
  trace_.Write() << "FMM score: " << score_;
  trace_.Write() << "FMM Result: " << search_.status();
}

void BoundedSearch::Run() {
  while (search_.status() >= 0) {
    const int status = search_.status();
    if (status == FMM::kFunctionWanted || status == FMM::kStart) RecordObjective();
    if (status == FMM::kGradientWanted || status == FMM::kStart) TakeGradient();
    Step();
    trace_.Flush();
  }
  MapAcceptedPoint();
  const bool at_bound = WarnAtBounds();
  const bool converged = search_.status() == FMM::kConverged;
  // Convergence by the gradient test or the step test says little on its own: the gradient test divides by the
  // size of the objective and is blind where the sine map flattens, the step test stops wherever steps are small.
  const bool minimum = !converged || ConfirmMinimum();
  tape_.Release();
  unclear_ = converged && (at_bound || penalty_.value() > 0.0 || !minimum);
  WriteEnding();
}

void BoundedSearch::MapAcceptedPoint() {
  const std::vector<double>& accepted = search_.accepted_point();
  for (int i = 0; i < n_; ++i) scaled_[i] = accepted[i];
  penalty_ = 0.0;
  MapCandidates();
}

bool BoundedSearch::WarnAtBounds() const {
  bool any = false;
  for (int i = 0; i < n_; ++i) {
    const double scaled = scaled_[i].value();
    const int bound = utilities::math::ReachedBound(scaled);
    if (fixed_[i] || bound == 0) continue;
    any = true;
    const char* side = bound > 0 ? "upper" : "lower";
    const double bound_value = (bound > 0 ? upper_ : lower_)[i].value();
    if (utilities::math::FoldedBack(scaled)) {
      // Beyond +-1 the sine map turns back, so the value lies inside the bounds though the search went past one.
      LOG_WARNING() << "The search ended with estimate " << callback_.CandidateLabel(i) << " beyond its " << side
                    << " bound " << bound_value << " on the search's scale (" << scaled
                    << ", where the bounds are -1 and 1): the search went past the bound and the map folded it back "
                       "to the value "
                    << candidates_[i].value() << kStallAtABound;
      continue;
    }
    LOG_WARNING() << "The search ended with estimate " << callback_.CandidateLabel(i) << " at or beyond its " << side
                  << " bound: its value is " << candidates_[i].value() << " and the bound " << bound_value << " ("
                  << scaled
                  << " on the search's scale, where the bounds are -1 and 1)" << kStallAtABound;
  }
  return any;
}

void BoundedSearch::TakeCurvature() {
  // On convergence the search stands where its last gradient, and so its last tape, was taken.
  if (taped_point_ != search_.accepted_point())
    LOG_CODE_ERROR() << "The last tape was not recorded at the point where the search converged";
  MinimumCheck::Matrix on_search_scale;
  tape_.Hessian(taped_point_, on_search_scale);

  // With x(y) the sine map: df/dy = F' x', d2f/dy2 = F'' x'^2 + F' x''; so F' and F'' follow from the tape's.
  const std::size_t size = static_cast<std::size_t>(n_);
  curvature_.assign(size, std::vector<double>(size, 0.0));
  slope_.assign(size, 0.0);
  movable_.assign(size, false);
  std::vector<utilities::math::TransformSlopes> map(size);
  for (std::size_t i = 0; i < size; ++i) {
    map[i] = utilities::math::BoundedTransformSlopes(taped_point_[i], lower_[i].value(), upper_[i].value());
    movable_[i] = !fixed_[i] && map[i].first != 0.0;
    if (movable_[i]) slope_[i] = gradient_[i] / map[i].first;
  }
  for (std::size_t i = 0; i < size; ++i) {
    for (std::size_t j = 0; j < size; ++j) {
      if (!movable_[i] || !movable_[j]) continue;
      const double map_curvature = i == j ? slope_[i] * map[i].second : 0.0;
      curvature_[i][j] = (on_search_scale[i][j] - map_curvature) / (map[i].first * map[j].first);
    }
  }
  curvature_known_ = true;
}

bool BoundedSearch::ConfirmMinimum() {
  if (n_ == 0) return true;
  TakeCurvature();
  const std::size_t size = static_cast<std::size_t>(n_);
  std::vector<bool> judged(size);
  std::vector<double> values(size), lower(size), upper(size);
  bool any = false;
  for (std::size_t i = 0; i < size; ++i) {
    // An estimate at a bound has been warned about already; the others are judged without it.
    judged[i] = movable_[i] && utilities::math::ReachedBound(scaled_[i].value()) == 0;
    any = any || judged[i];
    values[i] = candidates_[i].value();
    lower[i] = lower_[i].value();
    upper[i] = upper_[i].value();
  }
  if (!any) return true;
  const MinimumCheck::Verdict verdict = MinimumCheck::Judge(curvature_, slope_, values, lower, upper, judged);
  LOG_INFO() << "The curvature at the converged point predicts a further decrease of " << verdict.predicted_decrease
             << "; directions not curving up: " << verdict.not_positive.size()
             << "; estimates held by a bound: " << verdict.held_by_bound.size();
  WarnNotMinimum(verdict);
  return verdict.Passed();
}

void BoundedSearch::WarnNotMinimum(const MinimumCheck::Verdict& verdict) const {
  constexpr const char* kWhatToDo =
      "Start the search elsewhere, allow it more evaluations or give it a tighter tolerance";
  for (const MinimumCheck::HeldByBound& held : verdict.held_by_bound) {
    const std::size_t i = held.estimate;
    const char* side = held.bound > 0 ? "upper" : "lower";
    LOG_WARNING() << "The search ended with estimate " << callback_.CandidateLabel(i) << " held by its " << side
                  << " bound: its value is " << candidates_[i].value() << " and the bound "
                  << (held.bound > 0 ? upper_ : lower_)[i].value() << " (" << scaled_[i].value()
                  << " on the search's scale, where the bounds are -1 and 1), and the objective still falls beyond the "
                     "bound, where the curvature puts its minimum at "
                  << held.predicted_value << kStallAtABound;
  }
  if (!verdict.not_positive.empty()) {
    std::ostringstream directions;
    for (std::size_t k = 0; k < verdict.not_positive.size(); ++k) {
      const MinimumCheck::Direction& direction = verdict.not_positive[k];
      if (k > 0) directions << "; ";
      directions << direction.curvature << " along ";
      for (std::size_t w = 0; w < direction.weights.size(); ++w) {
        if (w > 0) directions << ", ";
        directions << callback_.CandidateLabel(direction.weights[w].first) << " (" << direction.weights[w].second
                   << ")";
      }
    }
    LOG_WARNING() << "The search ended as converged at a point that is no minimum: the objective does not curve "
                     "upwards in every direction there. On the scale where each estimate's own curvature is 1, its "
                     "curvature is "
                  << directions.str() << ". " << kWhatToDo
                  << "; an estimate that neither the data nor its prior determine has no curvature: fix it or give it "
                     "a prior";
    return;
  }
  if (verdict.predicted_decrease <= MinimumCheck::kMaxPredictedDecrease) return;
  // The estimates that carry nine tenths of the predicted decrease, at most five of them.
  constexpr std::size_t kMostNamed = 5;
  std::ostringstream carriers;
  double named = 0.0;
  for (std::size_t k = 0; k < verdict.shares.size() && k < kMostNamed; ++k) {
    if (k > 0) carriers << ", ";
    carriers << callback_.CandidateLabel(verdict.shares[k].estimate) << " (" << verdict.shares[k].decrease << ")";
    named += verdict.shares[k].decrease;
    if (named >= 0.9 * verdict.predicted_decrease) break;
  }
  LOG_WARNING() << "The search ended as converged at a point that is not yet a minimum: the curvature there predicts "
                   "that the objective falls by a further "
                << verdict.predicted_decrease << " (a minimum leaves at most " << MinimumCheck::kMaxPredictedDecrease
                << ", which puts it within one standard error), most of it along " << carriers.str() << ". "
                << kWhatToDo;
}

void BoundedSearch::WriteEnding() {
  switch (status()) {
    case FMM::kConverged:
      trace_.Write() << "VUZ CONVERGENCE";
      break;
    case FMM::kLimitReached:
      trace_.Write() << "Max Evaluations";
      break;
    case FMM::kFailed:
      trace_.Write() << "Convergence Unclear";
      break;
    default:
      trace_.Write() << "UNKNOWN RETURN VALUE: " << search_.status();
  }
}

adouble BoundedSearch::FinalRun() { return callback_(candidates_); }

void BoundedSearch::WriteHessian(std::vector<std::vector<double>>& hessian, bool scale) {
  const std::size_t size = static_cast<std::size_t>(n_);
  if (hessian.size() < size)
    LOG_CODE_ERROR() << "The hessian has " << hessian.size() << " rows for " << size << " parameters";
  for (int i = 0; i < n_; ++i) {
    if (hessian[i].size() < size)
      LOG_CODE_ERROR() << "The hessian has " << hessian[i].size() << " columns for " << size << " parameters";
  }
  const int moving = static_cast<int>(std::count(movable_.begin(), movable_.end(), true));
  moving_ = moving;
  hessian_from_curvature_ =
      scale && curvature_known_ && search_.updates() < moving && MinimumCheck::PositiveDefinite(curvature_, movable_);
  if (hessian_from_curvature_) {
    for (int i = 0; i < n_; ++i) {
      for (int j = 0; j < n_; ++j) hessian[i][j] = curvature_[i][j];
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
    derivative[i] =
        utilities::math::BoundedTransformDerivative(candidates_[i].value(), lower_[i].value(), upper_[i].value());
  for (int i = 0; i < n_; ++i) {
    for (int j = 0; j < n_; ++j) hessian[i][j] *= derivative[i] * derivative[j];
  }
}

void BoundedSearch::WriteFinalCandidates() { (trace_.Write() << "final: ").List(candidates_, ", "); }

}  // namespace

adouble Engine::optimise(CallBack& callback, const std::vector<adouble>& start_values,
                         const std::vector<adouble>& lower_bounds, const std::vector<adouble>& upper_bounds,
                         int max_iterations, int max_evaluations, double gradient_tolerance,
                         std::vector<std::vector<double>>* hessian, bool scale_hessian) {
  const std::size_t parameter_count = start_values.size();
  if (lower_bounds.size() != parameter_count) LOG_CODE_ERROR() << "lower_bounds.size() != parameter_count";
  if (upper_bounds.size() != parameter_count) LOG_CODE_ERROR() << "upper_bounds.size() != parameter_count";

  BoundedSearch search(callback, lower_bounds, upper_bounds, max_iterations, max_evaluations, gradient_tolerance);
  search.MapStartValues(start_values);
  adouble result = 0.0;
  try {
    search.Run();
    result = search.FinalRun();
  } catch (const ::FatalError& error) {
    // Errors of the automatic-differentiation library arrive as its exceptions; the run ends as for any other.
    LOG_FATAL() << "The automatic differentiation library stopped the estimation: " << error.what();
  }
  last_tape_ = search.last_tape();
  if (hessian) search.WriteHessian(*hessian, scale_hessian);
  hessian_from_curvature_ = search.hessian_from_curvature();
  moving_estimates_ = search.moving();
  search.WriteFinalCandidates();

  result_code_ = search.status() + 2;
  iterations_ = search.search().iterations();
  updates_ = search.search().updates();
  evaluations_ = search.search().evaluations();
  final_candidates_.insert(final_candidates_.end(), search.candidates().begin(), search.candidates().end());
  return result;
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
