/*
 * Works out why a search's best point is no fit from the curvature check, and drops flat
 * directions that kinks make meaningless. TakeVerdict reads held_at_bound, so that list must be
 * filled before it runs. ForgetFlatAlongKinks reads kinks and edits the stored verdict after the
 * reason is set. The reason can therefore stay kNotCurvingUp with no direction left, a case the
 * warnings handle.
 */
#include "Minimisers/Children/ADOLC/SearchOutcome.h"

#include <algorithm>
#include <cstddef>

namespace korvel {
namespace minimisers {
namespace adolc {

void SearchOutcome::TakeVerdict(const MinimumCheck::Verdict& taken) {
  verdict = taken;
  further_decrease = verdict.FurtherDecrease();
  // Held estimates add their gain up to the bound: where the verdict predicts 0.6 of the margin
  // and one held estimate 0.6 more, the total passes the margin although neither part does.
  for (const HeldAtBound& held : held_at_bound) further_decrease += held.decrease;
  // The first reason that applies wins: values that are not finite, then directions that do not
  // curve up, then gain still left.
  if (!verdict.not_finite.empty())
    reason = Reason::kCurvatureNotFinite;
  else if (!verdict.not_positive.empty())
    reason = Reason::kNotCurvingUp;
  else if (further_decrease > MinimumCheck::kMargin)
    reason = Reason::kMoreToGain;
  else
    reason = Reason::kNone;
}

void SearchOutcome::ForgetFlatAlongKinks() {
  std::vector<MinimumCheck::Direction>& directions = verdict.not_positive;
  // Uses erase with remove_if, so the directions kept stay in their order.
  directions.erase(std::remove_if(directions.begin(), directions.end(),
                                  [this](const MinimumCheck::Direction& direction) {
                                    // Directions that curve down are always kept.
                                    if (!direction.flat) return false;
                                    for (const Kink& kink : kinks) {
                                      const std::size_t i = static_cast<std::size_t>(kink.estimate);
                                      // A kink estimate outside the direction's components, or a
                                      // component of exactly 0, leaves the direction untouched.
                                      if (i < direction.components.size() && direction.components[i] != 0.0)
                                        return true;
                                    }
                                    return false;
                                  }),
                   directions.end());
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
