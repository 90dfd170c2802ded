// The values an estimable accepts, with the words its block refuses any other in. It is given where the estimable
// is registered, so that every writer of the value (its block, an estimate's bounds, a profile, a project, a file
// of values) refuses the same values in the same words.
#ifndef KORVEL_BASECLASSES_RANGE_H_
#define KORVEL_BASECLASSES_RANGE_H_

#include <limits>
#include <string>

namespace korvel {
namespace base {

class Range {
 public:
  // Every number: an estimable whose block checks nothing.
  Range() = default;

  // lower <= value <= upper.
  static Range Closed(double lower, double upper, const std::string& words);
  // lower < value < upper.
  static Range Open(double lower, double upper, const std::string& words);
  // value >= lower.
  static Range AtLeast(double lower, const std::string& words);
  // value > lower.
  static Range Above(double lower, const std::string& words);
  // From lower to upper, each end included or not.
  static Range Spanning(double lower, bool lower_included, double upper, bool upper_included, const std::string& words);
  // The same range, refusing a value at its excluded lower (upper) end in words of their own (why that end is
  // excluded).
  Range WithWordsAtLowerEnd(const std::string& words) const;
  Range WithWordsAtUpperEnd(const std::string& words) const;

  // Null when the range holds the value; otherwise the words that refuse it, which follow the value in a message
  // ("must be between 0.2 and 1.0 (inclusive)"). A value that is not a number is refused by every range but the
  // unrestricted one.
  const std::string* Refusal(double value) const;
  bool Holds(double value) const { return Refusal(value) == nullptr; }
  // Whether the range holds some value from low to high, both included.
  bool HoldsSomeValueBetween(double low, double high) const;
  bool Restricts() const { return restricts_; }
  double lower() const { return lower_; }

 private:
  Range(double lower, bool lower_closed, double upper, bool upper_closed, const std::string& words);

  bool restricts_ = false;
  double lower_ = -std::numeric_limits<double>::infinity();
  double upper_ = std::numeric_limits<double>::infinity();
  bool lower_closed_ = true;
  bool upper_closed_ = true;
  std::string words_;
  std::string words_at_lower_end_;
  std::string words_at_upper_end_;
};

}  // namespace base
}  // namespace korvel

#endif  // KORVEL_BASECLASSES_RANGE_H_
