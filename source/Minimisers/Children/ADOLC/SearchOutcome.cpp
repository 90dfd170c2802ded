#include "Minimisers/Children/ADOLC/SearchOutcome.h"

namespace korvel {
namespace minimisers {
namespace adolc {

void SearchOutcome::TakeVerdict(const MinimumCheck::Verdict& taken) {
  verdict = taken;
  further_decrease = verdict.FurtherDecrease();
  for (const HeldAtBound& held : held_at_bound) further_decrease += held.decrease;
  if (!verdict.not_finite.empty())
    reason = Reason::kCurvatureNotFinite;
  else if (!verdict.not_positive.empty())
    reason = Reason::kNotCurvingUp;
  else if (further_decrease > MinimumCheck::kMargin)
    reason = Reason::kMoreToGain;
  else
    reason = Reason::kNone;
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
