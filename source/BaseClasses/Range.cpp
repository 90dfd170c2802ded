/*
 * Builds restricted ranges through one private constructor, then answers whether a single value or
 * some value of an interval falls inside. Each factory fixes which ends are closed; AtLeast and
 * Above give a closed upper end at infinity. The WithWordsAt copies keep everything and add words
 * for one end. Refusal tests each end as open or closed and picks the most specific words, and
 * Holds and HoldsSomeValueBetween are built on it.
 */
#include "BaseClasses/Range.h"

namespace korvel {
namespace base {

// Every range built here restricts; only the default constructor leaves restricts_ false, and that
// range accepts every number.
Range::Range(double lower, bool lower_closed, double upper, bool upper_closed, const std::string& words)
    : restricts_(true),
      lower_(lower),
      upper_(upper),
      lower_closed_(lower_closed),
      upper_closed_(upper_closed),
      words_(words) {}

Range Range::Closed(double lower, double upper, const std::string& words) {
  return Range(lower, true, upper, true, words);
}

Range Range::Open(double lower, double upper, const std::string& words) {
  return Range(lower, false, upper, false, words);
}

Range Range::AtLeast(double lower, const std::string& words) {
  // The upper end is closed at infinity, so AtLeast(0) holds 1e308 and even +infinity itself.
  return Range(lower, true, std::numeric_limits<double>::infinity(), true, words);
}

Range Range::Above(double lower, const std::string& words) {
  return Range(lower, false, std::numeric_limits<double>::infinity(), true, words);
}

Range Range::Spanning(double lower, bool lower_included, double upper, bool upper_included, const std::string& words) {
  return Range(lower, lower_included, upper, upper_included, words);
}

Range Range::WithWordsAtLowerEnd(const std::string& words) const {
  Range range = *this;
  range.words_at_lower_end_ = words;
  return range;
}

Range Range::WithWordsAtUpperEnd(const std::string& words) const {
  Range range = *this;
  range.words_at_upper_end_ = words;
  return range;
}

const std::string* Range::Refusal(double value) const {
  if (!restricts_) return nullptr;
  // A NaN fails both comparisons, so it always falls through to the refusal words.
  const bool above_lower = lower_closed_ ? value >= lower_ : value > lower_;
  const bool below_upper = upper_closed_ ? value <= upper_ : value < upper_;
  if (above_lower && below_upper) return nullptr;
  // Only an excluded end can reach here with the value exactly at it: Above(0) refuses 0 with its
  // lower-end words when they are set, but refuses -1 with the general words.
  if (value == lower_ && !words_at_lower_end_.empty()) return &words_at_lower_end_;
  if (value == upper_ && !words_at_upper_end_.empty()) return &words_at_upper_end_;
  return &words_;
}

bool Range::HoldsSomeValueBetween(double low, double high) const {
  // A NaN bound, or low above high, gives false before the range is consulted.
  if (!(low <= high)) return false;
  if (!restricts_) return true;
  // Intersects [low, high] with the range's ends: Open(0, 1) against [1, 2] gives from 1 and to 1,
  // and Holds(1) is false, so the answer is false.
  const double from = low > lower_ ? low : lower_;
  const double to = high < upper_ ? high : upper_;
  if (from < to) return true;
  // The two meet in one point at most: the range's own end, or one of the values.
  return from == to && Holds(from);
}

}  // namespace base
}  // namespace korvel
