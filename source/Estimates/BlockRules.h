// The rules between values that blocks state, asked on behalf of the writers that move estimated values: an
// estimate's bounds, a profile held at one of its bounds, a file of values, the fit's point and the chain's
// proposals. Each names the estimates whose values a rule reads; the rule's statement is the block's own message.
#ifndef KORVEL_ESTIMATES_BLOCKRULES_H_
#define KORVEL_ESTIMATES_BLOCKRULES_H_

#include "Utilities/Types.h"

#include <string>
#include <vector>

#include "BaseClasses/Rule.h"

namespace korvel {

class Estimate;

namespace estimates {

// A value that a writer only tries: written into its target for the time of a check of the blocks' rules.
struct TriedValue {
  adouble* target = nullptr;
  double value = 0.0;
  // What the target held before, put back after the check.
  double kept = 0.0;
};

// Writes every tried value into its target, returns what check finds at the values as they then stand, and puts
// back what each target held before, whatever check finds: how the writers that only try values (an estimate's
// bounds, a profile's, a file of values, the chain's proposals) ask the rules of the blocks they would write into.
template <typename Check>
auto AtTriedValues(std::vector<TriedValue>& tried, const Check& check) -> decltype(check()) {
  for (TriedValue& value : tried) {
    value.kept = value.target->value();
    *value.target = value.value;
  }
  // The last written first, so that a target tried twice gets back what it held before either.
  struct PutBack {
    std::vector<TriedValue>& tried;
    ~PutBack() {
      for (auto value = tried.rbegin(); value != tried.rend(); ++value) *value->target = value->kept;
    }
  } put_back{tried};
  return check();
}

// A rule that a writer left broken, with the estimates (of those it was given) whose values the rule reads.
struct BrokenRule {
  const base::Rule* rule = nullptr;
  std::vector<const Estimate*> estimates;
  // The rule's statement where it is broken.
  std::string statement;
};

// The first rule, in the order of the estimates and of their objects' rules, that reads one of their values and
// does not hold at the values as they stand. No rule, when all hold.
BrokenRule FirstBrokenRule(const std::vector<const Estimate*>& estimates);

// The first rule that reads value and that no values within the bounds of the moving estimates make hold, every
// value they do not move standing where it is; the statement is the rule's at the values within those bounds
// nearest to holding it, written into the moving values and taken back. No rule, when each can hold.
BrokenRule FirstUnreachableRule(const adouble* value, const base::Object& owner, const std::vector<Estimate*>& moving);

// Whether the rule holds at every set of values within the bounds of the moving estimates, every value they do not
// move standing where it is.
bool BoundsKeepRule(const base::Rule& rule, const std::vector<const Estimate*>& moving);

// "the estimate of A", or "the estimates of A and B": the estimates a rule reads, for a message.
std::string EstimatesOf(const std::vector<const Estimate*>& estimates);
// What follows the location of an estimate's lower_bound in such a message: " (1) and upper_bound (15)", and the
// scale they are on for a transformed estimate.
std::string BoundsOf(const Estimate& estimate);

}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_BLOCKRULES_H_
