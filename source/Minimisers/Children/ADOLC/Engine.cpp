#include "Minimisers/Children/ADOLC/Engine.h"

#include <adolc/adolc_fatalerror.h>
#include <adolc/taping.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "Estimates/Estimate.h"
#include "Minimisers/Children/ADOLC/BoundedPoint.h"
#include "Minimisers/Children/ADOLC/Callback.h"
#include "Minimisers/Children/ADOLC/FMM.h"
#include "Minimisers/Children/ADOLC/FitCurvature.h"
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

// Where the point leaves estimate i, beside its bound on side (1 the upper, -1 the lower).
SearchWarnings::Candidate CandidateAt(const CallBack& callback, const BoundedPoint& point, int i, int side) {
  return {callback.CandidateLabel(i),
          callback.CandidateEstimate(i),
          point.value(i),
          point.bound(i, side),
          side,
          point.scaled(i)};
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

// A warning that the search stopped at a limit, when it did: what the reports then show is no fit.
void WarnLimitReached(const FMM& search) {
  if (search.status() != FMM::kLimitReached) return;
  const bool evaluations = search.limit() == FMM::Limit::kEvaluations;
  LOG_WARNING() << SearchWarnings::LimitReached(search.limit(),
                                                evaluations ? search.max_evaluations() : search.max_iterations());
}

// A warning for each estimate that the point leaves at or beyond a bound; true when there was any.
bool WarnAtBounds(const CallBack& callback, const BoundedPoint& point) {
  bool any = false;
  for (int i = 0; i < point.size(); ++i) {
    const double scaled = point.scaled(i);
    const int bound = utilities::math::ReachedBound(scaled);
    if (point.fixed(i) || bound == 0) continue;
    any = true;
    if (utilities::math::FoldedBack(scaled))
      LOG_WARNING() << SearchWarnings::FoldedBack(CandidateAt(callback, point, i, bound));
    else
      LOG_WARNING() << SearchWarnings::AtBound(CandidateAt(callback, point, i, bound));
  }
  return any;
}

// A warning of each way the curvature shows the converged point is no minimum.
void WarnNotMinimum(const CallBack& callback, const BoundedPoint& point, const MinimumCheck::Verdict& verdict) {
  const SearchWarnings::Labels label = [&callback](std::size_t i) { return callback.CandidateLabel(i); };
  for (const MinimumCheck::HeldByBound& held : verdict.held_by_bound) {
    LOG_WARNING() << SearchWarnings::HeldByBound(
        CandidateAt(callback, point, static_cast<int>(held.estimate), held.bound), held);
  }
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

// One search over bounded values, step by step: the start values mapped onto the search's scale, the objective
// from a kept tape for every function value the search asks for, a gradient from the tape wherever it asks for one,
// the check of a converged point, the final run, and the Hessian in estimate units.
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
  adouble FinalRun() { return callback_(point_.values()); }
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
  int moving() const { return curvature_.moving(); }
  void WriteFinalCandidates() { (trace_.Write() << "final: ").List(point_.values(), ", "); }

  const FMM& search() const { return search_; }
  const std::vector<adouble>& candidates() const { return point_.values(); }
  const TapeBuffers::Statistics& last_tape() const { return tape_.last_tape(); }

 private:
  // The objective plus the bound penalty at the current point, from the kept tape or a tape recorded there. A start
  // where it is not finite is an error; at a trial point the search backs away from it.
  void EvaluateObjective();
  // What the kept tape records: the point as the independents, the model's objective plus the bound penalty as the
  // dependent.
  void RecordObjective(const std::vector<double>& point, std::vector<double>& values);
  // The gradient at the current point, from the tape just evaluated there; one that is not finite is an error, since
  // the search can neither test it nor step along it.
  void TakeGradient();
  // Hands the search the current point, its score and gradient, and takes the point it asks for next.
  void Step();
  // Maps the search's last accepted point: after a limit or a failed line search the last evaluated point is a
  // rejected trial, worse than the point found. The mapping is the one every evaluation used, so at a converged
  // point the candidates are those of its last evaluation.
  void MapAcceptedPoint();
  // Whether the converged point is a minimum by the curvature of the objective there, from the tape; warns of each
  // way it is not.
  bool ConfirmMinimum();

  CallBack& callback_;
  const int n_;
  FMM search_;
  Trace trace_;
  KeptTape tape_;
  BoundedPoint point_;
  adouble objective_ = 0.0;
  double score_ = 0.0;
  // The search's point, the gradient, and the point the tape was last evaluated at, as plain numbers.
  std::vector<double> x_;
  std::vector<double> gradient_;
  std::vector<double> taped_point_;
  std::vector<double> tape_values_;
  bool unclear_ = false;
  FitCurvature curvature_;
  bool hessian_from_curvature_ = false;
};

BoundedSearch::BoundedSearch(CallBack& callback, const std::vector<adouble>& lower_bounds,
                             const std::vector<adouble>& upper_bounds, int max_iterations, int max_evaluations,
                             double gradient_tolerance)
    : callback_(callback),
      n_(static_cast<int>(lower_bounds.size())),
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
  tape_.Evaluate(taped_point_, tape_values_);
  score_ = tape_values_[0];
  trace_.Write() << " End";
  trace_.Write() << "Finished objective function call with score = " << score_ << " (inc Penalty: " << point_.penalty()
                 << ")";
  if (search_.status() != FMM::kStart || std::isfinite(score_)) return;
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
  search_.Iterate(x_.data(), score_, gradient_.data());
  point_.MoveTo(x_);
  (trace_.Write() << "after: ").List(point_.scaled(), ", ");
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
  WarnLimitReached(search_);
  const bool at_bound = WarnAtBounds(callback_, point_);
  const bool converged = search_.status() == FMM::kConverged;
  // Convergence by the gradient test or the step test says little on its own: the gradient test divides by the
  // size of the objective and is blind where the sine map flattens, the step test stops wherever steps are small.
  const bool minimum = !converged || ConfirmMinimum();
  tape_.Release();
  unclear_ = converged && (at_bound || point_.penalty().value() > 0.0 || !minimum);
  trace_.Write() << Ending();
}

void BoundedSearch::MapAcceptedPoint() {
  point_.MoveTo(search_.accepted_point());
  point_.Map();
}

bool BoundedSearch::ConfirmMinimum() {
  if (n_ == 0) return true;
  // On convergence the search stands where its last gradient, and so its last evaluation, was taken.
  if (taped_point_ != search_.accepted_point())
    LOG_CODE_ERROR() << "The last tape was not evaluated at the point where the search converged";
  MinimumCheck::Matrix on_search_scale;
  tape_.Hessian(taped_point_, on_search_scale);
  curvature_.Take(on_search_scale, gradient_, point_);
  const std::size_t size = static_cast<std::size_t>(n_);
  std::vector<bool> judged(size);
  std::vector<double> values(size), lower(size), upper(size);
  bool any = false;
  for (int i = 0; i < n_; ++i) {
    // An estimate at a bound has been warned about already; the others are judged without it.
    judged[i] = curvature_.movable()[i] && utilities::math::ReachedBound(point_.scaled(i)) == 0;
    any = any || judged[i];
    values[i] = point_.value(i);
    lower[i] = point_.lower(i);
    upper[i] = point_.upper(i);
  }
  if (!any) return true;
  const MinimumCheck::Verdict verdict =
      MinimumCheck::Judge(curvature_.curvature(), curvature_.slope(), values, lower, upper, judged);
  LOG_INFO() << "The curvature at the converged point predicts a further decrease of " << verdict.predicted_decrease
             << "; directions not curving up: " << verdict.not_positive.size()
             << "; estimates held by a bound: " << verdict.held_by_bound.size();
  WarnNotMinimum(callback_, point_, verdict);
  return verdict.Passed();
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

void BoundedSearch::WriteHessian(std::vector<std::vector<double>>& hessian, bool scale) {
  const std::size_t size = static_cast<std::size_t>(n_);
  if (hessian.size() < size)
    LOG_CODE_ERROR() << "The hessian has " << hessian.size() << " rows for " << size << " parameters";
  for (int i = 0; i < n_; ++i) {
    if (hessian[i].size() < size)
      LOG_CODE_ERROR() << "The hessian has " << hessian[i].size() << " columns for " << size << " parameters";
  }
  hessian_from_curvature_ = scale && curvature_.known() && search_.updates() < curvature_.moving() &&
                            MinimumCheck::PositiveDefinite(curvature_.curvature(), curvature_.movable());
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
