#include "Minimisers/Children/ADOLC/Engine.h"

#include <adolc/adolc_fatalerror.h>
#include <adolc/taping.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

#include "Estimates/Estimate.h"
#include "Minimisers/Children/ADOLC/BoundedPoint.h"
#include "Minimisers/Children/ADOLC/Callback.h"
#include "Minimisers/Children/ADOLC/FMM.h"
#include "Minimisers/Children/ADOLC/FitCurvature.h"
#include "Minimisers/Children/ADOLC/KeptTape.h"
#include "Minimisers/Children/ADOLC/RestartRule.h"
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

// The objective's slope in the value of estimate i at the point: the search's gradient less the bound penalty's,
// through the map; not a number where the map shows the search no slope.
double ObjectiveSlope(const BoundedPoint& point, const std::vector<double>& gradient, int i) {
  const double scaled = point.scaled(i);
  const double map = utilities::math::BoundedTransformSlopes(scaled, point.lower(i), point.upper(i)).first;
  if (!(map > 0.0)) return std::numeric_limits<double>::quiet_NaN();
  return (gradient[i] - utilities::math::BoundPenaltySlope(scaled)) / map;
}

// Each estimate at a bound, short of the fold, where the objective still falls beyond the bound, by little enough
// that the bound holds it: with the objective's slope there, on the estimate's scale (the search's gradient less
// the bound penalty's, through the map), and what moving to the bound would gain.
std::vector<SearchWarnings::HeldAtBound> HeldAtBounds(const BoundedPoint& point, const std::vector<double>& gradient) {
  std::vector<SearchWarnings::HeldAtBound> held;
  for (int i = 0; i < point.size(); ++i) {
    const double scaled = point.scaled(i);
    const int side = utilities::math::ReachedBound(scaled);
    if (point.fixed(i) || side == 0 || std::fabs(scaled) >= 1.0) continue;
    const double slope = ObjectiveSlope(point, gradient, i);
    if (std::isnan(slope)) continue;
    const double decrease = std::fabs(slope * (point.bound(i, side) - point.value(i)));
    if (side * slope < 0.0 && decrease <= MinimumCheck::kMargin) held.push_back({i, side, slope, decrease});
  }
  return held;
}

bool Holds(const std::vector<SearchWarnings::HeldAtBound>& held, int estimate) {
  for (const SearchWarnings::HeldAtBound& at : held) {
    if (at.estimate == estimate) return true;
  }
  return false;
}

// Runs work, turning an error of the automatic-differentiation library, which arrives as its exception, into the end
// of the run as for any other error.
void WithLibraryErrors(const std::function<void()>& work) {
  try {
    work();
  } catch (const ::FatalError& error) {
    LOG_FATAL() << "The automatic differentiation library stopped the estimation: " << error.what();
  }
}

// The first estimate that the point leaves at or beyond a bound that does not hold it, or -1 when there is none.
int FirstAtBound(const BoundedPoint& point, const std::vector<SearchWarnings::HeldAtBound>& held) {
  for (int i = 0; i < point.size(); ++i) {
    if (!point.fixed(i) && utilities::math::ReachedBound(point.scaled(i)) != 0 && !Holds(held, i)) return i;
  }
  return -1;
}

// A warning for each estimate that the point leaves at or beyond a bound.
void WarnAtBounds(const CallBack& callback, const BoundedPoint& point,
                  const std::vector<SearchWarnings::HeldAtBound>& held) {
  for (const SearchWarnings::HeldAtBound& at : held)
    LOG_WARNING() << SearchWarnings::HeldAtItsBound(CandidateAt(callback, point, at.estimate, at.side), at);
  for (int i = 0; i < point.size(); ++i) {
    const double scaled = point.scaled(i);
    const int bound = utilities::math::ReachedBound(scaled);
    if (point.fixed(i) || bound == 0 || Holds(held, i)) continue;
    if (utilities::math::FoldedBack(scaled))
      LOG_WARNING() << SearchWarnings::FoldedBack(CandidateAt(callback, point, i, bound));
    else
      LOG_WARNING() << SearchWarnings::AtBound(CandidateAt(callback, point, i, bound));
  }
}

// A warning of each bound that holds an estimate.
void WarnHeldByBound(const CallBack& callback, const BoundedPoint& point, const MinimumCheck::Verdict& verdict) {
  for (const MinimumCheck::HeldByBound& held : verdict.held_by_bound) {
    LOG_WARNING() << SearchWarnings::HeldByBound(
        CandidateAt(callback, point, static_cast<int>(held.estimate), held.bound), held);
  }
}

// A warning of each way the curvature shows that a converged point is no minimum.
void WarnNotMinimum(const CallBack& callback, const MinimumCheck::Verdict& verdict) {
  const SearchWarnings::Labels label = [&callback](std::size_t i) { return callback.CandidateLabel(i); };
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

}  // namespace

// One search over bounded values, step by step: the start values mapped onto the search's scale, the objective
// from a kept tape for every function value the search asks for, a gradient from the tape wherever it asks for one,
// the check of the best point, the final run, and the Hessian in estimate units.
class BoundedSearch {
 public:
  // A search that may be followed by another is stopped after fresh_start_after iterations without converging, so
  // that the next starts afresh from its best point; 0 lets it run to its limits.
  BoundedSearch(CallBack& callback, const std::vector<adouble>& lower_bounds, const std::vector<adouble>& upper_bounds,
                int max_iterations, int max_evaluations, double gradient_tolerance, int fresh_start_after);

  // Maps the start values onto the search's scale and writes them.
  void MapStartValues(const std::vector<adouble>& start_values);
  // Hands the search what it asks for until it ends, then maps its best point and checks it.
  void Run();
  // Runs the model at the search's best point, outside any tape.
  adouble FinalRun() { return callback_(point_.values()); }
  // The ending as the engine reports it: a limit that stopped the search; convergence where the best point passed
  // its check with no estimate at a bound and no bound penalty in its score, however the search stopped; otherwise
  // a search that failed to show convergence.
  int status() const;
  // How much further the objective would fall, by the curvature and up to the bounds that hold estimates.
  double FurtherDecrease() const;
  // The words the trace ends with for that ending.
  std::string Ending() const;
  // How the search ended, for the rule on searching again.
  RestartRule::Ended Summary() const;
  // The values the next search of the fit starts from: those of the best point, but where an estimate stands at a
  // bound on the search's scale while the objective falls away from the bound (or at +-1 and beyond, not folded
  // back inside, where the search sees no slope), at the edge of the zone where the sine map keeps a tenth of its
  // slope, when the objective is lower there: at the bound the map hides nearly all of the slope from the search,
  // and a search started there again stalls there again. The objective is worked out there only where nothing else
  // reads the model's runs.
  std::vector<adouble> RestartValues();
  // The line that says the fit searches again from here, and why.
  void WriteRestart(int restart, double tolerance);
  // The warnings of the ending, then the ending.
  void WriteEnding();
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
  // Whether the search, which has just begun an iteration at the point it accepted, has taken its iterations before
  // a fresh start, with room left in its limits for the search that follows it.
  bool Crawled() const;
  // Maps the search's last accepted point, its best: after a limit or a failed line search the last evaluated point
  // is a rejected trial, worse than the point found. The mapping is the one every evaluation used, so at a converged
  // point the candidates are those of its last evaluation.
  void MapAcceptedPoint();
  // Judges the best point by the curvature of the objective there, from the tape, with the gradient the search was
  // given there; estimates at a bound are judged apart.
  void CheckBestPoint();
  // Why the search is not done, in a few words.
  std::string Why() const;

  CallBack& callback_;
  const int n_;
  const double tolerance_;
  const int fresh_start_after_;
  // The search was stopped after fresh_start_after_ iterations.
  bool crawled_ = false;
  FMM search_;
  Trace trace_;
  KeptTape tape_;
  BoundedPoint point_;
  adouble objective_ = 0.0;
  double score_ = 0.0;
  // The scores where the search started and at the last point it accepted.
  double start_score_ = 0.0;
  double best_score_ = 0.0;
  // The search's point, the gradient, and the point the tape was last evaluated at, as plain numbers.
  std::vector<double> x_;
  std::vector<double> gradient_;
  std::vector<double> taped_point_;
  std::vector<double> tape_values_;
  // The estimates at a bound that the bound holds, and the first other estimate at or beyond a bound, -1 for none.
  std::vector<SearchWarnings::HeldAtBound> held_at_bound_;
  int at_bound_ = -1;
  // The estimates that RestartValues moved in from their bounds.
  std::vector<int> moved_in_;
  MinimumCheck::Verdict verdict_;
  FitCurvature curvature_;
  bool hessian_from_curvature_ = false;
};

BoundedSearch::BoundedSearch(CallBack& callback, const std::vector<adouble>& lower_bounds,
                             const std::vector<adouble>& upper_bounds, int max_iterations, int max_evaluations,
                             double gradient_tolerance, int fresh_start_after)
    : callback_(callback),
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
  // A gradient is wanted only where the search accepts a point.
  if (search_.status() == FMM::kStart) start_score_ = score_;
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
    if (status != FMM::kFunctionWanted && Crawled()) {
      crawled_ = true;
      break;
    }
  }
  MapAcceptedPoint();
  // Convergence by the gradient test or the step test says little on its own: the gradient test divides by the
  // size of the objective and is blind where the sine map flattens, the step test stops wherever steps are small.
  // A search that failed may still have stopped at a minimum, where its line search finds nothing lower. A search
  // stopped to start afresh is no minimum yet.
  if (!crawled_) CheckBestPoint();
  at_bound_ = FirstAtBound(point_, held_at_bound_);
  tape_.Release();
}

bool BoundedSearch::Crawled() const {
  // The search that follows needs its start and a trial point, and two gradients to take a step and judge it.
  return fresh_start_after_ > 0 && search_.status() == FMM::kFunctionWanted &&
         search_.iterations() >= fresh_start_after_ && search_.max_iterations() - search_.iterations() >= 2 &&
         search_.max_evaluations() - search_.evaluations() >= 2;
}

void BoundedSearch::MapAcceptedPoint() {
  point_.MoveTo(search_.accepted_point());
  point_.Map();
}

void BoundedSearch::CheckBestPoint() {
  // A limit the user set ends the fit where it stands, whatever the curvature there.
  if (n_ == 0 || search_.status() == FMM::kLimitReached) return;
  held_at_bound_ = HeldAtBounds(point_, gradient_);
  MinimumCheck::Matrix on_search_scale;
  tape_.Hessian(search_.accepted_point(), on_search_scale);
  curvature_.Take(on_search_scale, gradient_, point_);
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
  if (!any) return;
  verdict_ = MinimumCheck::Judge(curvature_.curvature(), curvature_.slope(), values, lower, upper, judged);
  LOG_INFO() << "The curvature at the converged point predicts a further decrease of " << verdict_.predicted_decrease
             << "; directions not curving up: " << verdict_.not_positive.size()
             << "; estimates held by a bound: " << verdict_.held_by_bound.size();
}

int BoundedSearch::status() const {
  if (search_.status() == FMM::kLimitReached) return FMM::kLimitReached;
  if (crawled_) return FMM::kFailed;
  // The bound penalty is in the score only where an estimate is at a bound, held there or named by at_bound_.
  // A failed line search cannot go on from where it stopped, so it ends converged only where little is left to gain.
  const bool settled = search_.status() != FMM::kFailed || FurtherDecrease() <= MinimumCheck::kMargin;
  const bool minimum = at_bound_ < 0 && verdict_.Passed() && settled;
  return minimum ? FMM::kConverged : FMM::kFailed;
}

double BoundedSearch::FurtherDecrease() const {
  double decrease = verdict_.FurtherDecrease();
  for (const SearchWarnings::HeldAtBound& held : held_at_bound_) decrease += held.decrease;
  return decrease;
}

RestartRule::Ended BoundedSearch::Summary() const {
  RestartRule::Ended ended;
  ended.stop = search_.stop();
  ended.minimum = status() == FMM::kConverged;
  ended.further_decrease = FurtherDecrease();
  ended.start_score = start_score_;
  ended.best_score = best_score_;
  ended.tolerance = tolerance_;
  ended.moved = search_.iterations() > 1;
  ended.crawled = crawled_;
  return ended;
}

std::string BoundedSearch::Why() const {
  std::ostringstream why;
  if (crawled_) {
    why << "it took " << search_.iterations() << " iterations without converging";
  } else if (at_bound_ >= 0) {
    const double scaled = point_.scaled(at_bound_);
    why << "estimate " << callback_.CandidateLabel(at_bound_)
        << (utilities::math::FoldedBack(scaled) ? " went past its " : " stands at its ")
        << (utilities::math::ReachedBound(scaled) > 0 ? "upper" : "lower") << " bound on the search's scale";
  } else if (!verdict_.not_finite.empty()) {
    why << "the curvature there cannot be computed";
  } else if (!verdict_.not_positive.empty()) {
    why << "the objective does not curve upwards in every direction there";
  } else if (search_.status() == FMM::kFailed && verdict_.FurtherDecrease() <= MinimumCheck::kMargin) {
    why << SearchWarnings::Stopped(search_.stop());
  } else {
    why << "the curvature there predicts a further decrease of " << verdict_.FurtherDecrease();
  }
  return why.str();
}

std::vector<adouble> BoundedSearch::RestartValues() {
  moved_in_.clear();
  if (callback_.EachRunIsRead()) return point_.values();
  std::vector<double> scaled(n_);
  for (int i = 0; i < n_; ++i) {
    scaled[i] = point_.scaled(i);
    const int side = utilities::math::ReachedBound(scaled[i]);
    if (point_.fixed(i) || side == 0 || utilities::math::FoldedBack(scaled[i]) || Holds(held_at_bound_, i)) continue;
    // At +-1 and beyond the map shows the search no slope of the objective at all: the objective at the edge tells.
    if (std::fabs(scaled[i]) < 1.0 && !(side * ObjectiveSlope(point_, gradient_, i) > 0.0)) continue;
    scaled[i] = utilities::math::NearBoundEdge(side);
    moved_in_.push_back(i);
  }
  if (moved_in_.empty()) return point_.values();
  BoundedPoint moved(point_);
  moved.MoveTo(scaled);
  moved.Map();
  // Inside the zone the bound penalty is 0.
  const double score = callback_(moved.values()).value();
  if (score < best_score_) return moved.values();
  moved_in_.clear();
  return point_.values();
}

void BoundedSearch::WriteRestart(int restart, double tolerance) {
  Trace::Line line = trace_.Write();
  line << "Search " << restart + 1 << " of the fit, at most " << RestartRule::kMostRestarts + 1
       << ", starts from the best point of the last at objective " << best_score_ << " (" << Why()
       << "), with a fresh curvature and tolerance " << tolerance;
  if (moved_in_.empty()) return;
  line << "; where the objective falls away from a bound it starts";
  for (std::size_t k = 0; k < moved_in_.size(); ++k) {
    const int i = moved_in_[k];
    const int side = utilities::math::ReachedBound(point_.scaled(i));
    line << (k == 0 ? " " : ", ") << callback_.CandidateLabel(i) << " at " << utilities::math::NearBoundEdge(side)
         << " on the search's scale, off its " << (side > 0 ? "upper" : "lower") << " bound";
  }
}

void BoundedSearch::WriteEnding() {
  const int stopped = search_.status();
  if (stopped == FMM::kLimitReached) {
    const bool evaluations = search_.limit() == FMM::Limit::kEvaluations;
    LOG_WARNING() << SearchWarnings::LimitReached(search_.limit(),
                                                  evaluations ? search_.max_evaluations() : search_.max_iterations());
  }
  WarnAtBounds(callback_, point_, held_at_bound_);
  if (stopped == FMM::kFailed && status() == FMM::kFailed)
    LOG_WARNING() << SearchWarnings::SearchFailed(search_.stop(), best_score_, verdict_);
  WarnHeldByBound(callback_, point_, verdict_);
  if (stopped == FMM::kConverged) WarnNotMinimum(callback_, verdict_);
  trace_.Write() << Ending();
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

adouble Engine::optimise(CallBack& callback, const std::vector<adouble>& start_values,
                         const std::vector<adouble>& lower_bounds, const std::vector<adouble>& upper_bounds,
                         int max_iterations, int max_evaluations, double gradient_tolerance,
                         std::vector<std::vector<double>>* hessian, bool scale_hessian) {
  const std::size_t parameter_count = start_values.size();
  if (lower_bounds.size() != parameter_count) LOG_CODE_ERROR() << "lower_bounds.size() != parameter_count";
  if (upper_bounds.size() != parameter_count) LOG_CODE_ERROR() << "upper_bounds.size() != parameter_count";

  // The fit searches again from the best point of a search that did not settle, as the restart rule allows; the
  // limits count every search of the fit.
  std::vector<adouble> start = start_values;
  double tolerance = gradient_tolerance;
  iterations_ = 0;
  evaluations_ = 0;
  std::unique_ptr<BoundedSearch> search;
  for (int restart = 0;; ++restart) {
    // One trace at a time: the last search's goes before the next one's begins.
    search.reset();
    const int fresh_start_after = restart < RestartRule::kMostRestarts
                                      ? RestartRule::IterationsBeforeAFreshStart(static_cast<int>(parameter_count))
                                      : 0;
    search = std::make_unique<BoundedSearch>(callback, lower_bounds, upper_bounds, max_iterations - iterations_,
                                             max_evaluations - evaluations_, tolerance, fresh_start_after);
    search->MapStartValues(start);
    WithLibraryErrors([&search] { search->Run(); });
    iterations_ += search->search().iterations();
    evaluations_ += search->search().evaluations();
    const RestartRule::Decision next =
        RestartRule::After(search->Summary(), restart, max_evaluations - evaluations_, max_iterations - iterations_);
    if (!next.restart) break;
    WithLibraryErrors([&] { start = search->RestartValues(); });
    search->WriteRestart(restart + 1, next.tolerance);
    tolerance = next.tolerance;
  }
  return Finish(*search, hessian, scale_hessian);
}

adouble Engine::Finish(BoundedSearch& search, std::vector<std::vector<double>>* hessian, bool scale_hessian) {
  search.WriteEnding();
  adouble result = 0.0;
  WithLibraryErrors([&] { result = search.FinalRun(); });
  last_tape_ = search.last_tape();
  if (hessian) search.WriteHessian(*hessian, scale_hessian);
  hessian_from_curvature_ = search.hessian_from_curvature();
  moving_estimates_ = search.moving();
  search.WriteFinalCandidates();

  result_code_ = search.status() + 2;
  ending_ = search.Ending();
  updates_ = search.search().updates();
  final_candidates_.insert(final_candidates_.end(), search.candidates().begin(), search.candidates().end());
  return result;
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
