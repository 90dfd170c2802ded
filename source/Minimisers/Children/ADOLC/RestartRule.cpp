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
  if (fit.searches >= kMostSearches || fit.evaluations_left < 2 || fit.iterations_left < 2)
    return {Next::kEnd, End::kNoRoom, 0.0};
  // A fresh search that gained no more than the margin leaves the fit to the search before it, which goes on with
  // what it had learned: one stopped to start afresh as if it had never been stopped.
  if (fit.earlier_can_go_on && !ended.gained()) return {Next::kGoOn, End::kNone, 0.0};
  if (ended.reason == Reason::kCrawled) return {Next::kFresh, End::kNone, ended.tolerance};
  // The gradient test divides by the size of the objective: where it stopped a search, a tighter tolerance lets the
  // next go further.
  const bool by_gradient_test = ended.stop == FMM::Stop::kGradientTest;
  const double tighter = std::max(kTightest, ended.tolerance * kTighter);
  if (ended.gained()) return {Next::kFresh, End::kNone, by_gradient_test ? tighter : ended.tolerance};
  // The searches have stopped gaining at their tolerance: the next is given a tighter one, unless it is the tightest.
  // A search that did not move from its start, and that the gradient test did not stop, would be repeated step for
  // step from the same start at any tolerance, unless the next begins with the curvature taken there where this one
  // began with its guess; at a bound the next search may start inside it.
  if (ended.tolerance <= kTightest) return {Next::kEnd, End::kTightest, 0.0};
  const bool begins_otherwise = ended.checked && ended.began_with_guess;
  if (!by_gradient_test && !ended.moved && !begins_otherwise && ended.reason != Reason::kAtBound)
    return {Next::kEnd, End::kWouldRepeat, 0.0};
  return {Next::kFresh, End::kNone, tighter};
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
