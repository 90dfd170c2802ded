#include "Minimisers/Children/ADOLC/RestartRule.h"

#include <algorithm>

#include "Minimisers/MinimumCheck.h"

namespace korvel {
namespace minimisers {
namespace adolc {

int RestartRule::IterationsBeforeAFreshStart(int estimates) {
  return std::max(kLeastIterationsBeforeAFreshStart, kIterationsBeforeAFreshStartPerEstimate * estimates);
}

RestartRule::Decision RestartRule::After(const Ended& ended, int restarts, int evaluations_left, int iterations_left) {
  // A limit the user set ends the fit where it stands.
  if (ended.stop == FMM::Stop::kEvaluations || ended.stop == FMM::Stop::kIterations) return {};
  if (ended.minimum && ended.further_decrease <= MinimumCheck::kMargin) return {};
  // A search needs its start and at least one trial point, and two gradients to take a step and judge it.
  if (restarts >= kMostRestarts || evaluations_left < 2 || iterations_left < 2) return {};
  // A search that crawled is started afresh as it was, whatever it gained.
  if (ended.crawled) return {true, ended.tolerance};
  const bool gained = ended.start_score - ended.best_score > MinimumCheck::kMargin;
  const bool tighter = ended.stop == FMM::Stop::kGradientTest;
  // Each search after the first must gain more than the margin for another to follow, unless the gradient test
  // stopped it where it started, as the last one's tolerance was still too loose to let it take a step; after a
  // first search that gained nothing, only a tighter tolerance makes the next search differ from it.
  if (!gained && !(tighter && (restarts == 0 || !ended.moved))) return {};
  return {true, tighter ? ended.tolerance * kTighter : ended.tolerance};
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
