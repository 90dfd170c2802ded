// A rule that a block states between several of its values, which no range of one value can hold: a weighted sum
// of the values, plus a constant, must lie within a range (x1 - x0 at least 0; proportions that sum to 1 within
// 1e-15) or outside it (x1 - x0 not 0). The object registers its rules as it gives ranges to its estimables, so that
// every writer of one of the values (the block itself, an estimate's bounds, a profile, a project, a file of values,
// the search and the chain) asks the same rule and refuses in the same words: the block's own message.
#ifndef KORVEL_BASECLASSES_RULE_H_
#define KORVEL_BASECLASSES_RULE_H_

#include "Utilities/Types.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "BaseClasses/Range.h"

namespace korvel {

class ParameterList;

namespace base {

class Object;

class Rule {
 public:
  // kAt: within the range as kWithin, for a range that holds one value and the rounding about it (proportions
  // that sum to 1), which no value that moves alone, the others standing where they are, can keep to.
  enum class Side { kWithin, kOutside, kAt };
  // What follows the location of the rule's keyword in the block's message, from the values as they stand.
  using Words = std::function<std::string()>;
  // The least and the greatest value a writer may give one of the values the rule reads.
  struct Span {
    double lowest;
    double highest;
  };
  // Gives the span of a value that moves; false for a value that stands where it is.
  using SpanOf = std::function<bool(const adouble* value, Span& span)>;

  // keyword: the block's line that the block's message points at.
  Rule(std::string keyword, Range range, Side side, Words words);
  Rule(const Rule&) = delete;
  Rule& operator=(const Rule&) = delete;

  // The values are set when the block validates, once it knows them; setting them again replaces them.
  void ClearValues();
  void AddValue(const adouble& value, double weight);
  // A value of a list, by its position: the list may move in memory (a project makes room in it) after the rule is
  // set, its positions do not.
  void AddValue(const std::vector<adouble>& list, std::size_t position, double weight);
  void set_constant(double constant) { constant_ = constant; }

  // The weighted sum, in the order the values were added, and the constant last.
  double Sum() const;
  bool Accepts(double sum) const;
  bool Holds() const { return Accepts(Sum()); }
  // Whether the rule reads the value at that address.
  bool Reads(const adouble* value) const;
  // Whether some values, each moving within its span or standing where it is, make the rule hold. When none do,
  // nearest gets, for each value the rule reads (in the order they were added), the value of its span nearest to
  // holding it: what a message shows as the best those spans allow.
  bool CanHold(const SpanOf& span_of, std::vector<double>* nearest) const;
  // Whether every set of values, each moving within its span or standing where it is, makes the rule hold.
  bool HoldsThroughout(const SpanOf& span_of) const;
  // The addresses of the values the rule reads, in the order they were added.
  std::vector<const adouble*> Values() const;

  // Whether the rule holds its sum at one value (kAt).
  bool HoldsSumAtOneValue() const { return side_ == Side::kAt; }

  const std::string& keyword() const { return keyword_; }
  // Where the block states the rule: the location of its keyword.
  std::string location() const;
  // The block's own message: the location of the keyword, then the words, at the values as they stand.
  std::string Statement() const;

 private:
  // The least and the greatest sum over the spans, with the span of each value the rule reads, in order.
  Span SumSpan(const SpanOf& span_of, std::vector<Span>* spans) const;

  struct Term {
    const adouble* value;
    const std::vector<adouble>* list;
    std::size_t position;
    double weight;
    const adouble& Get() const { return list ? (*list)[position] : *value; }
  };

  // Set by the object that registers the rule, for the location of its keyword.
  friend class Object;
  const ParameterList* parameters_ = nullptr;

  std::string keyword_;
  Range range_;
  Side side_;
  Words words_;
  std::vector<Term> terms_;
  double constant_ = 0.0;
};

}  // namespace base
}  // namespace korvel

#endif  // KORVEL_BASECLASSES_RULE_H_
