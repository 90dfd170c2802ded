/*
 * Answers which block rules read values that writers move and whether those rules hold: estimates
 * are matched by the address of their target, each moving estimate's model span is handed to a
 * rule as the reach of its value, and a broken rule is returned with the estimates it reads and
 * its statement. A statement at nearest values comes from trying them through AtTriedValues. The
 * last two functions build message parts naming estimates and bounds.
 */
#include "Estimates/BlockRules.h"

#include "Estimates/Estimate.h"
#include "Utilities/To.h"

namespace korvel {
namespace estimates {

namespace {

// The first estimate whose target is this very address, compared as a pointer rather than by the
// number it holds; a null pointer when none is.
template <typename EstimatePointer>
EstimatePointer EstimateAt(const std::vector<EstimatePointer>& estimates, const adouble* value) {
  for (EstimatePointer estimate : estimates) {
    if (estimate->target() == value) return estimate;
  }
  return nullptr;
}

// The estimates whose values the rule reads, kept in the order given.
template <typename EstimatePointer>
std::vector<const Estimate*> EstimatesRead(const base::Rule& rule, const std::vector<EstimatePointer>& estimates) {
  std::vector<const Estimate*> read;
  for (EstimatePointer estimate : estimates) {
    if (rule.Reads(estimate->target())) read.push_back(estimate);
  }
  return read;
}

// The rule's statement with each moving value it reads at its nearest value.
std::string StatementAt(const base::Rule& rule, const std::vector<double>& nearest,
                        const std::vector<Estimate*>& moving) {
  std::vector<TriedValue> tried;
  const std::vector<const adouble*> values = rule.Values();
  // nearest is indexed as the rule's values are, so nearest[i] belongs to values[i]; only values a
  // moving estimate targets are tried.
  for (std::size_t i = 0; i < values.size(); ++i) {
    Estimate* estimate = EstimateAt(moving, values[i]);
    if (estimate != nullptr) tried.push_back({estimate->target(), nearest[i]});
  }
  return AtTriedValues(tried, [&rule] { return rule.Statement(); });
}

// Each value the search moves spans what the bounds of its estimate let it reach; any other stands where it is.
template <typename EstimatePointer>
base::Rule::SpanOf SpansWithin(const std::vector<EstimatePointer>& moving) {
  // The function holds moving by reference, so the list must outlive it; each caller here uses it
  // within its own call.
  return [&moving](const adouble* read, base::Rule::Span& span) {
    const Estimate* estimate = EstimateAt(moving, read);
    if (estimate != nullptr) span = estimate->ModelSpan();
    return estimate != nullptr;
  };
}

}  // namespace

bool BoundsKeepRule(const base::Rule& rule, const std::vector<const Estimate*>& moving) {
  return rule.HoldsThroughout(SpansWithin(moving));
}

BrokenRule FirstBrokenRule(const std::vector<const Estimate*>& estimates) {
  for (const Estimate* estimate : estimates) {
    // An estimate with no owner has no object whose rules could read its value, so it is skipped.
    if (estimate->owner() == nullptr) continue;
    const base::Rule* rule = estimate->owner()->BrokenRuleReading(estimate->target());
    if (rule != nullptr) return {rule, EstimatesRead(*rule, estimates), rule->Statement()};
  }
  return BrokenRule();
}

BrokenRule FirstUnreachableRule(const adouble* value, const base::Object& owner, const std::vector<Estimate*>& moving) {
  const base::Rule::SpanOf span_of = SpansWithin(moving);
  std::vector<double> nearest;
  for (const base::Rule* rule : owner.rules()) {
    // CanHold fills nearest for a rule that cannot hold, and StatementAt then reads it.
    if (!rule->Reads(value) || rule->CanHold(span_of, &nearest)) continue;
    return {rule, EstimatesRead(*rule, moving), StatementAt(*rule, nearest, moving)};
  }
  return BrokenRule();
}

std::string EstimatesOf(const std::vector<const Estimate*>& estimates) {
  std::string names;
  for (std::size_t i = 0; i < estimates.size(); ++i) {
    // For A, B and C: nothing before A, ", " before B and " and " before C, giving "A, B and C".
    if (i > 0) names += i + 1 == estimates.size() ? " and " : ", ";
    names += estimates[i]->parameter();
  }
  return (estimates.size() == 1 ? "the estimate of " : "the estimates of ") + names;
}

std::string BoundsOf(const Estimate& estimate) {
  std::string bounds = " (" + utilities::ExactText(estimate.lower_bound().value()) + ") and upper_bound (" +
                       utilities::ExactText(estimate.upper_bound().value()) + ")";
  if (estimate.transformation()) bounds += " on the " + estimate.scale_name() + " scale";
  return bounds;
}

}  // namespace estimates
}  // namespace korvel
