#include "Minimisers/Children/ADOLC/Engine.h"

#include <adolc/adolc_fatalerror.h>
#include <adolc/taping.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "Estimates/Estimate.h"
#include "Minimisers/Children/ADOLC/Callback.h"
#include "Minimisers/Children/ADOLC/FMM.h"
#include "Minimisers/Children/ADOLC/KeptTape.h"
#include "Minimisers/Children/ADOLC/SearchWarnings.h"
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
  // The words the trace ends with for that ending.
  std::string Ending() const;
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
  int recordings() const { return tape_.recordings(); }

 private:
  // Fixed estimates sit at their lower bound; the others are mapped from the search's scale into their bounds,
  // adding the penalty for leaving [-1, 1].
  void MapCandidates();
  // The objective plus the bound penalty at the current point, from the kept tape or a tape recorded there. A start
  // where it is not finite is an error; at a trial point the search backs away from it.
  void EvaluateObjective();
  // What the kept tape records: the current point as the independents, the model's objective plus the bound penalty
  // as the dependent.
  void RecordObjective(const std::vector<double>& point, std::vector<double>& values);
  // The gradient at the current point, from the tape just evaluated there; one that is not finite is an error, since
  // the search can neither test it nor step along it.
  void TakeGradient();
  // Hands the search the current point, its score and gradient, and takes the point it asks for next.
  void Step();
  // Maps the search's last accepted point: after a limit or a failed line search the last evaluated point is a
  // rejected trial, worse than the point found. The mapping is the one every taped evaluation used, so at a
  // converged point the candidates are those of its last evaluation.
  void MapAcceptedPoint();
  // A warning that the search stopped at a limit, when it did: what the reports then show is no fit.
  void WarnLimitReached() const;
  // A warning for each estimate that the accepted point leaves at or beyond a bound; true when there was any.
  bool WarnAtBounds() const;
  // Where the accepted point leaves estimate i, beside its bound on side (1 the upper, -1 the lower).
  SearchWarnings::Candidate Candidate(int i, int side) const;
  // The estimates whose gradient is not finite, each on a line with its block, or nothing when all are finite.
  std::string NotFiniteGradient() const;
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
  KeptTape tape_;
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
  std::vector<double> tape_values_;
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
      tape_(kTape, n_, 1, KeptTape::Derivatives::kGradientAndHessian, callback.EachRunIsRead(),
            [this](const std::vector<double>& point, std::vector<double>& values) { RecordObjective(point, values); }),
      fixed_(n_),
      scaled_(n_),
      candidates_(n_),
      x_(n_, 0.0),
      gradient_(n_, 0.0),
      taped_point_(n_, 0.0),
      tape_values_(1, 0.0) {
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

void BoundedSearch::EvaluateObjective() {
  trace_.Write() << "About to trace the objective (model)";
  for (int i = 0; i < n_; ++i) taped_point_[i] = scaled_[i].value();
  // The candidates and the penalty as the tape computes them, for the trace; a new tape works them out again.
  penalty_ = 0.0;
  MapCandidates();
  (trace_.Write() << "candidates (unscaled): ").List(candidates_, ", ");
  trace_.Begin() << "Running Model: Start -->";
  tape_.Evaluate(taped_point_, tape_values_);
  score_ = tape_values_[0];
  trace_.Write() << " End";
  trace_.Write() << "Finished objective function call with score = " << score_ << " (inc Penalty: " << penalty_ << ")";
  if (search_.status() != FMM::kStart || std::isfinite(score_)) return;
  LOG_FATAL() << "The objective function is " << utilities::NonFiniteText(score_)
              << " where the search starts, and a search cannot begin from a value that is not finite. "
              << ObjectiveFunction::WhyNotFinite(callback_.NonFiniteComponents());
}

void BoundedSearch::RecordObjective(const std::vector<double>& point, std::vector<double>& values) {
  for (int i = 0; i < n_; ++i) scaled_[i] <<= point[i];
  penalty_ = 0.0;
  MapCandidates();
  objective_ = callback_(candidates_);
  objective_ += penalty_;
  objective_ >>= values[0];
}

void BoundedSearch::TakeGradient() {
  trace_.Write() << "About to eval gradient";
  (trace_.Write() << "adolc_x: ").List(taped_point_, ", ");
  const int status = tape_.Gradient(gradient_);
  trace_.Write() << "Finished gradient call with status: " << status;
  (trace_.Write() << "gradient: ").List(gradient_, ", ");
  const std::string not_finite = NotFiniteGradient();
  if (!not_finite.empty())
    LOG_FATAL() << "The gradient of the objective function is not finite where the search stands (objective " << score_
                << "), so the search can go no further. The estimates whose gradient is not finite:\n"
                << not_finite;
}

std::string BoundedSearch::NotFiniteGradient() const {
  std::ostringstream lines;
  for (int i = 0; i < n_; ++i) {
    if (std::isfinite(gradient_[i])) continue;
    if (lines.tellp() > 0) lines << '\n';
    const Estimate* estimate = callback_.CandidateEstimate(i);
    lines << (estimate != nullptr ? estimate->location() : callback_.CandidateLabel(i)) << " is "
          << utilities::NonFiniteText(gradient_[i]);
  }
  return lines.str();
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
    if (status == FMM::kFunctionWanted || status == FMM::kStart) EvaluateObjective();
    if (status == FMM::kGradientWanted || status == FMM::kStart) TakeGradient();
    Step();
    trace_.Flush();
  }
  MapAcceptedPoint();
  WarnLimitReached();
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

void BoundedSearch::WarnLimitReached() const {
  if (search_.status() != FMM::kLimitReached) return;
  const bool evaluations = search_.limit() == FMM::Limit::kEvaluations;
  LOG_WARNING() << SearchWarnings::LimitReached(search_.limit(),
                                                evaluations ? search_.max_evaluations() : search_.max_iterations());
}

bool BoundedSearch::WarnAtBounds() const {
  bool any = false;
  for (int i = 0; i < n_; ++i) {
    const double scaled = scaled_[i].value();
    const int bound = utilities::math::ReachedBound(scaled);
    if (fixed_[i] || bound == 0) continue;
    any = true;
    if (utilities::math::FoldedBack(scaled))
      LOG_WARNING() << SearchWarnings::FoldedBack(Candidate(i, bound));
    else
      LOG_WARNING() << SearchWarnings::AtBound(Candidate(i, bound));
  }
  return any;
}

SearchWarnings::Candidate BoundedSearch::Candidate(int i, int side) const {
  return {callback_.CandidateLabel(i),
          callback_.CandidateEstimate(i),
          candidates_[i].value(),
          (side > 0 ? upper_ : lower_)[i].value(),
          side,
          scaled_[i].value()};
}

void BoundedSearch::TakeCurvature() {
  // On convergence the search stands where its last gradient, and so its last evaluation, was taken.
  if (taped_point_ != search_.accepted_point())
    LOG_CODE_ERROR() << "The last tape was not evaluated at the point where the search converged";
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
  const SearchWarnings::Labels label = [this](std::size_t i) { return callback_.CandidateLabel(i); };
  for (const MinimumCheck::HeldByBound& held : verdict.held_by_bound)
    LOG_WARNING() << SearchWarnings::HeldByBound(Candidate(static_cast<int>(held.estimate), held.bound), held);
  if (!verdict.not_finite.empty()) {
    LOG_WARNING() << SearchWarnings::CurvatureNotFinite(verdict, label);
    return;
  }
  if (!verdict.not_positive.empty()) {
    LOG_WARNING() << SearchWarnings::NotMinimum(verdict, label);
    return;
  }
  if (verdict.predicted_decrease > MinimumCheck::kMaxPredictedDecrease)
    LOG_WARNING() << SearchWarnings::NotYetMinimum(verdict, label);
}

std::string BoundedSearch::Ending() const {
  switch (status()) {
    case FMM::kConverged:
      return "VUZ CONVERGENCE";
    case FMM::kLimitReached:
      return "Max Evaluations";
    case FMM::kFailed:
      return "Convergence Unclear";
    default:
      return "UNKNOWN RETURN VALUE: " + std::to_string(search_.status());
  }
}

void BoundedSearch::WriteEnding() { trace_.Write() << Ending(); }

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
  ending_ = search.Ending();
  iterations_ = search.search().iterations();
  updates_ = search.search().updates();
  evaluations_ = search.search().evaluations();
  final_candidates_.insert(final_candidates_.end(), search.candidates().begin(), search.candidates().end());
  return result;
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
