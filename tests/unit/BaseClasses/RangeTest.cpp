// The values a range holds and the words that refuse the others.
#include "BaseClasses/Range.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace korvel {
namespace base {
namespace {

// Each case pairs a range and a value with the refusal words expected, and an empty string means
// the value is held. Closed holds both ends, Open holds neither, AtLeast holds its lower end and
// has no upper end, and Above refuses its lower end. Every bounded range refuses NaN.
TEST(RangeTest, EachKindHoldsItsValuesAndRefusesTheOthersInItsWords) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const Range closed = Range::Closed(0.2, 1.0, "closed words");
  const Range open = Range::Open(0.0, 1.0, "open words");
  const Range at_least = Range::AtLeast(0.0, "at least words");
  const Range above = Range::Above(0.0, "above words");
  // The copy keeps the range's own words for values below the end and gives its new words only at
  // the excluded end: 0.0 is refused with "end words", and -0.5 with "above words".
  const Range above_with_end_words = above.WithWordsAtLowerEnd("end words");
  // The lower end held, the upper end refused in words of its own.
  const Range spanning = Range::Spanning(0.0, true, 1.0, false, "spanning words").WithWordsAtUpperEnd("upper words");
  // A range made with no arguments holds every value, even NaN and minus infinity, as the last two
  // cases check.
  const Range every_value;
  struct Case {
    const char* name;
    // Each case holds a reference, so every range it names must outlive the vector; all of them
    // share this test's scope.
    const Range& range;
    double value;
    std::string refusal;  // empty when the value is held
  };
  const std::vector<Case> cases = {
      {"closed: lower end", closed, 0.2, ""},
      {"closed: upper end", closed, 1.0, ""},
      {"closed: below", closed, 0.19999999999999998, "closed words"},
      {"closed: above", closed, 1.0000000000000002, "closed words"},
      {"closed: not a number", closed, nan, "closed words"},
      {"open: lower end", open, 0.0, "open words"},
      {"open: upper end", open, 1.0, "open words"},
      {"open: inside", open, 0.5, ""},
      {"at least: the end", at_least, 0.0, ""},
      {"at least: below", at_least, -1e-300, "at least words"},
      {"at least: no upper end", at_least, infinity, ""},
      {"at least: not a number", at_least, nan, "at least words"},
      {"above: the end", above, 0.0, "above words"},
      {"above: just above", above, 1e-300, ""},
      // Words of its own at the excluded end, the range's words below it.
      {"above with end words: the end", above_with_end_words, 0.0, "end words"},
      {"above with end words: below", above_with_end_words, -0.5, "above words"},
      {"spanning: its included lower end", spanning, 0.0, ""},
      {"spanning: its excluded upper end", spanning, 1.0, "upper words"},
      {"spanning: beyond the upper end", spanning, 1.5, "spanning words"},
      {"spanning: below the lower end", spanning, -0.5, "spanning words"},
      {"every value: not a number", every_value, nan, ""},
      {"every value: minus infinity", every_value, -infinity, ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // A null pointer means the value is held, and the next line turns that into "" so both
    // outcomes compare as strings.
    const std::string* refusal = test.range.Refusal(test.value);
    EXPECT_EQ(test.refusal, refusal == nullptr ? "" : *refusal);
  }
}

// HoldsSomeValueBetween is true when the range and [low, high] share at least one value. Touching
// an included end counts, but touching an excluded end does not. When low is above high the result
// is false.
TEST(RangeTest, HoldsSomeValueBetweenTwoValuesWhereItMeetsThem) {
  const Range closed = Range::Closed(0.2, 1.0, "");
  const Range open = Range::Open(-1e-15, 1e-15, "");
  const Range above = Range::Above(0.0, "");
  struct Case {
    const char* name;
    const Range& range;
    double low;
    double high;
    bool holds;
  };
  const std::vector<Case> cases = {
      {"closed: overlapping", closed, 0.0, 0.5, true},
      {"closed: meeting at its upper end", closed, 1.0, 3.0, true},
      {"closed: beyond it", closed, 1.0000000000000002, 3.0, false},
      {"closed: around it", closed, -5.0, 5.0, true},
      {"open: meeting at its excluded end", open, 1e-15, 1.0, false},
      {"open: a point inside", open, 0.0, 0.0, true},
      {"above: up to its excluded end", above, -1.0, 0.0, false},
      {"above: no upper end", above, 1e300, std::numeric_limits<double>::infinity(), true},
      {"the values the wrong way round", closed, 0.5, 0.4, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(test.holds, test.range.HoldsSomeValueBetween(test.low, test.high));
  }
}

}  // namespace
}  // namespace base
}  // namespace korvel
