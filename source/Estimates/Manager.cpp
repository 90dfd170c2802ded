/*
 * Validates the estimates as a whole and answers look-ups over them. Validate drives the creators,
 * then each estimate's own checks, then two checks that span estimates: whether the bounds of all
 * estimates together can meet each block's rules, and whether a moving estimate would be the only
 * mover of a sum held at one value. Every look-up walks objects_ from its start, so the first
 * match in that order wins and results keep the manager's order. Names are compared in canonical
 * form, except in GetEstimate, which compares the parameter text as written.
 */
#include "Estimates/Manager.h"

#include <iostream>

#include "Estimates/BlockRules.h"
#include "Estimates/Info.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace estimates {

// The creators go too, so a later Validate does not make estimates again from blocks that were
// emptied.
void Manager::RemoveAllObjects() {
  creators_.clear();
  objects_.clear();
}

void Manager::Validate() {
  // Every estimate exists before any validates, so a target error in a later block comes before a prior's checks.
  for (const std::shared_ptr<Creator>& creator : creators_) creator->CreateEstimates();
  // Each estimate's own checks run before the refusals below, which read its bounds and its model
  // span.
  Walk(&Estimate::Validate);
  RefuseBoundsThatBreakARule();
  RefuseAnEstimateMovingASumAlone();
}

void Manager::RefuseAnEstimateMovingASumAlone() const {
  // An estimate moves when its model span has room; equal bounds, such as 0.2 and 0.2, give a span
  // of one point, and that value stands still.
  auto moves = [](const Estimate& estimate) {
    const base::Rule::Span span = estimate.ModelSpan();
    return span.lowest < span.highest;
  };
  for (const auto& estimate : objects_) {
    // An estimate with no owner has no block rules to break, and one that cannot move cannot move
    // a sum alone.
    if (estimate->owner() == nullptr || !moves(*estimate)) continue;
    for (const base::Rule* rule : estimate->owner()->rules()) {
      // Only rules that pin a sum at one value and read this estimate's value matter.
      if (!rule->HoldsSumAtOneValue() || !rule->Reads(estimate->target())) continue;
      bool alone = true;
      // A single other moving estimate on the same rule is enough: the search can then move the
      // sum's values together.
      for (const auto& other : objects_) {
        if (other != estimate && rule->Reads(other->target()) && moves(*other)) alone = false;
      }
      if (!alone) continue;
      // The message points at the estimate's lower bound and names the rule's own location.
      LOG_FATAL() << estimate->parameters().location("lower_bound") << BoundsOf(*estimate) << " of "
                  << EstimatesOf({estimate.get()})
                  << " let the search move it while every other value whose sum its block holds at one value ("
                  << rule->location()
                  << ") stands where it is: the search would leave that sum at its first step, and no fit could be "
                     "reported. Give the estimate equal bounds, or estimate none of those values";
    }
  }
}

void Manager::RefuseBoundsThatBreakARule() const {
  // Every estimate moves its value within its bounds, a fixed one to its lower bound.
  std::vector<Estimate*> moving;
  // Every estimate, enabled or not, goes in, so each is judged at its bounds together with all the
  // others.
  for (const auto& estimate : objects_) moving.push_back(estimate.get());
  for (Estimate* estimate : moving) {
    if (estimate->owner() == nullptr) continue;
    const BrokenRule found = FirstUnreachableRule(estimate->target(), *estimate->owner(), moving);
    // A null rule means no rule reading this target was found out of reach within the bounds.
    if (found.rule == nullptr) continue;
    // The estimate itself is dropped from the list, so the message names it once and the rest
    // after "with the bounds of".
    std::vector<const Estimate*> others;
    for (const Estimate* other : found.estimates) {
      if (other != estimate) others.push_back(other);
    }
    LOG_FATAL() << estimate->parameters().location("lower_bound") << BoundsOf(*estimate) << " of "
                << EstimatesOf({estimate})
                << (others.empty() ? "" : ", with the bounds of " + EstimatesOf(others) + ",")
                << " let the search reach no value that its block accepts; nearest to it: " << found.statement;
  }
}

// The shared pointers are handed out, so callers reach the same estimates the manager holds.
std::vector<std::shared_ptr<Estimate>> Manager::GetEnabled() const {
  std::vector<std::shared_ptr<Estimate>> enabled;
  for (const auto& estimate : objects_) {
    if (estimate->enabled()) enabled.push_back(estimate);
  }
  return enabled;
}

// Counts without building a vector; the result equals GetEnabled().size().
unsigned Manager::GetEnabledCount() const {
  unsigned count = 0;
  for (const auto& estimate : objects_) {
    if (estimate->enabled()) ++count;
  }
  return count;
}

// Failing the estimate's own text, the first value of its creator's "parameter" is tried, so that
// name matches every estimate made from that block. A creator with no such parameter, or with no
// values in it, gives no match.
bool Manager::Matches(const Estimate& estimate, const std::string& canonical_name) {
  if (ObjectsFinder::CanonicalName(estimate.parameter()) == canonical_name) return true;
  if (!estimate.creator()) return false;
  ParameterList::ParameterPtr parameter = estimate.creator()->parameters().Get("parameter");
  return parameter && !parameter->values().empty() &&
         ObjectsFinder::CanonicalName(parameter->values()[0]) == canonical_name;
}

void Manager::SetEnabled(const std::string& name, bool enabled) {
  // The name is made canonical once, outside the loop; every match is switched, not only the
  // first.
  const std::string canonical_name = ObjectsFinder::CanonicalName(name);
  for (const auto& estimate : objects_) {
    if (Matches(*estimate, canonical_name)) estimate->set_enabled(enabled);
  }
}

// Stops at the first match.
bool Manager::HasEstimate(const std::string& name) const {
  const std::string canonical_name = ObjectsFinder::CanonicalName(name);
  for (const auto& estimate : objects_) {
    if (Matches(*estimate, canonical_name)) return true;
  }
  return false;
}

// Compared by address, not by value.
std::shared_ptr<Estimate> Manager::EstimateOf(const adouble* target) const {
  for (const auto& estimate : objects_) {
    if (estimate->target() == target) return estimate;
  }
  return std::shared_ptr<Estimate>();
}

std::shared_ptr<Estimate> Manager::GetEstimate(const std::string& name) const {
  // The parameter text is compared exactly, not in canonical form as HasEstimate does.
  for (const auto& estimate : objects_) {
    if (estimate->parameter() == name) return estimate;
  }
  // On a miss, each estimate's label and parameter text go to standard output, flushed, before the
  // empty result.
  for (const auto& estimate : objects_)
    std::cout << "Estimate: " << estimate->label() << " | " << estimate->parameter() << "\n";
  std::cout.flush();
  return std::shared_ptr<Estimate>();
}

}  // namespace estimates
}  // namespace korvel
