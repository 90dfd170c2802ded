#include "Minimisers/Children/ADOLC/RestartRule.h"

#include <algorithm>

namespace korvel {
namespace minimisers {
namespace adolc {

int RestartRule::IterationsBeforeAFreshStart(int estimates) {
  return std::max(kLeastIterationsBeforeAFreshStart, kIterationsBeforeAFreshStartPerEstimate * estimates);
}

bool RestartRule::MayStopToStartAfresh(int search) { return search + 2 <= kMostSearches; }

RestartRule::Decision RestartRule::After(const SearchOutcome& ended, const Fit& fit) {
  using Reason = SearchOutcome::Reason;
  // A limit the user set ends the fit where it stands.
  if (ended.reason == Reason::kLimit) return {Next::kEnd, End::kLimit, 0.0};
  if (ended.converged()) return {Next::kEnd, End::kConverged, 0.0};
  // A search needs its start and at least one trial point, and two gradients to take a step and judge it.
  if (fit.evaluations_left < 2 || fit.iterations_left < 2) return {Next::kEnd, End::kNoRoom, 0.0};
  if (fit.searches >= kMostSearches) return {Next::kEnd, End::kMostSearches, 0.0};
  // A fresh search that ended no more than the margin below where the search before it was stopped leaves the fit to
  // that search, which goes on as if it had never been stopped.
  if (fit.earlier_can_go_on && !(fit.earlier_best_objective - ended.best_score > MinimumCheck::kMargin))
    return {Next::kGoOn, End::kNone, ended.tolerance};
  // A fresh search that gained no more than the margin after a quasi-Newton search that gained: a search from there
  // that begins with what the one before had learned goes on as that one would have, had it not stopped where the
  // bounds or its tests stopped it; the fresh search's own guess may fit the point far worse.
  const SearchOutcome* before = fit.before;
  if (fit.learned_kept && before != nullptr && before->gained() && !ended.within_regions && !ended.gained() &&
      !ended.learned && !ended.went_on && ended.reason != Reason::kCrawled)
    return {Next::kLearned, End::kNone, ended.tolerance};
  // A search that crawls still after it went on, a fresh search having failed where it was first stopped, is
  // followed by a trust-region search, whose steps near a kink do not follow the quasi-Newton direction.
  if (ended.reason == Reason::kCrawled)
    return {ended.went_on ? Next::kRegion : Next::kFresh, End::kNone, ended.tolerance};
  // The gradient test divides by the size of the objective: where it stopped a search, a tighter tolerance lets the
  // next quasi-Newton search go further.
  const double tolerance =
      ended.stop == FMM::Stop::kGradientTest ? std::max(kTightest, ended.tolerance * kTighter) : ended.tolerance;
  // At a bound the map hides nearly all of the objective's slope: a fresh search starts off it where the objective
  // is lower there, with a tighter tolerance where the last gained no more than the margin, down to the tightest.
  const double tighter = std::max(kTightest, ended.tolerance * kTighter);
  if (!ended.within_regions && ended.reason == Reason::kAtBound && ended.tolerance > kTightest)
    return {Next::kFresh, End::kNone, ended.gained() ? tolerance : tighter};
  // A trust-region search and a fresh quasi-Newton search, one after the other from where the first began, that
  // each gained no more than the margin: the next would begin as the one before last did, or so near it that it
  // could gain no more.
  if (!ended.gained() && before != nullptr && !before->gained() && before->within_regions != ended.within_regions)
    return {Next::kEnd, End::kSearchesStopGaining, 0.0};
  // A trust-region search that gained is followed by another from its best point, on the curvature there: near a
  // kink a fresh quasi-Newton search crawls. One that gained no more than the margin, by a fresh quasi-Newton search.
  if (ended.within_regions) return {ended.gained() ? Next::kRegion : Next::kFresh, End::kNone, ended.tolerance};
  // A quasi-Newton search that gained goes on afresh from its best point: a fresh approximation of the curvature,
  // each estimate's own there, may go on faster. One that gained no more than the margin has stalled.
  if (ended.gained()) return {Next::kFresh, End::kNone, tolerance};
  return {Next::kRegion, End::kNone, tolerance};
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
