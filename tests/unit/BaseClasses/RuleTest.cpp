// A rule between values: the weighted sum it takes, which sums it accepts on either side of its range, whether
// values moving within spans can make it hold (and the values nearest to holding it when they cannot) or hold it
// throughout, and the values of a list read by position.
#include "BaseClasses/Rule.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

namespace korvel {
namespace base {
namespace {

using Side = Rule::Side;

Rule::Words NoWords() {
  return [] { return std::string(); };
}

// Gives the values in spans their span; the others stand.
Rule::SpanOf SpansOf(const std::map<const adouble*, Rule::Span>& spans) {
  return [spans](const adouble* value, Rule::Span& span) {
    auto found = spans.find(value);
    if (found == spans.end()) return false;
    span = found->second;
    return true;
  };
}

TEST(RuleTest, TheSumIsWeightedAndTakesItsConstantAndEitherSideOfTheRangeIsAccepted) {
  adouble x0 = 3.0;
  adouble x1 = 6.0;
  Rule at_least("x1", Range::AtLeast(0.0, ""), Side::kWithin, NoWords());
  Rule apart("x1", Range::Closed(0.0, 0.0, ""), Side::kOutside, NoWords());
  for (Rule* rule : {&at_least, &apart}) {
    rule->AddValue(x1, 1.0);
    rule->AddValue(x0, -1.0);
  }
  EXPECT_EQ(3.0, at_least.Sum());
  EXPECT_TRUE(at_least.Holds());
  EXPECT_TRUE(apart.Holds());
  x0 = 6.0;
  EXPECT_TRUE(at_least.Holds());
  EXPECT_FALSE(apart.Holds());
  x0 = 6.5;
  EXPECT_FALSE(at_least.Holds());
  EXPECT_TRUE(apart.Holds());
  EXPECT_TRUE(at_least.Reads(&x0));
  adouble other = 0.0;
  EXPECT_FALSE(at_least.Reads(&other));

  // A sum that is not a number is accepted on neither side.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(at_least.Accepts(nan));
  EXPECT_FALSE(apart.Accepts(nan));

  Rule sum_to_one("proportions", Range::Open(-1e-15, 1e-15, ""), Side::kAt, NoWords());
  adouble male = 0.6;
  adouble female = 0.4;
  sum_to_one.AddValue(male, 1.0);
  sum_to_one.AddValue(female, 1.0);
  sum_to_one.set_constant(-1.0);
  EXPECT_TRUE(sum_to_one.Holds());
  EXPECT_TRUE(sum_to_one.HoldsSumAtOneValue());
  EXPECT_FALSE(at_least.HoldsSumAtOneValue());
  // 0.6 + 0.4000000000000011 - 1 = 1.11e-15, just outside.
  female = 0.4000000000000011;
  EXPECT_FALSE(sum_to_one.Holds());
  sum_to_one.ClearValues();
  EXPECT_EQ(0.0, sum_to_one.Sum());
}

TEST(RuleTest, ValuesWithinTheirSpansCanHoldARuleOrElseStandNearestToIt) {
  adouble x0 = 3.0;
  adouble x1 = 6.0;
  Rule x0_below_x1("x1", Range::AtLeast(0.0, ""), Side::kWithin, NoWords());
  x0_below_x1.AddValue(x1, 1.0);
  x0_below_x1.AddValue(x0, -1.0);
  Rule x0_apart_from_x1("x1", Range::Closed(0.0, 0.0, ""), Side::kOutside, NoWords());
  x0_apart_from_x1.AddValue(x1, 1.0);
  x0_apart_from_x1.AddValue(x0, -1.0);

  adouble male = 0.6;
  adouble female = 0.4;
  Rule sum_to_one("proportions", Range::Open(-1e-15, 1e-15, ""), Side::kAt, NoWords());
  sum_to_one.AddValue(male, 1.0);
  sum_to_one.AddValue(female, 1.0);
  sum_to_one.set_constant(-1.0);

  struct Case {
    const char* name;
    const Rule& rule;
    std::map<const adouble*, Rule::Span> spans;
    bool can_hold;
    std::vector<double> nearest;  // when it cannot
    // Every value within the spans holds it.
    bool holds_throughout;
  };
  const std::vector<Case> cases = {
      {"x0 from 1 to 15 reaches below 6", x0_below_x1, {{&x0, {1.0, 15.0}}}, true, {}, false},
      {"x0 at 6 exactly is below or at 6", x0_below_x1, {{&x0, {6.0, 6.0}}}, true, {}, true},
      // The sum x1 - x0 is -0.5 at best, with x0 at its lowest.
      {"x0 from 6.5 to 15", x0_below_x1, {{&x0, {6.5, 15.0}}}, false, {6.0, 6.5}, false},
      {"x0 held at 6, apart from x1", x0_apart_from_x1, {{&x0, {6.0, 6.0}}}, false, {6.0, 6.0}, false},
      {"x0 from 6 to 7 leaves 6", x0_apart_from_x1, {{&x0, {6.0, 7.0}}}, true, {}, false},
      // The double just below 6: x1 - x0 is 8.9e-16 at least, above 0 and not 0.
      {"x0 from 1 to just below 6, below x1", x0_below_x1, {{&x0, {1.0, 5.999999999999999}}}, true, {}, true},
      {"x0 from 1 to just below 6, apart from x1", x0_apart_from_x1, {{&x0, {1.0, 5.999999999999999}}}, true, {}, true},
      // 0.7 + 0.35 = 1.05 at least: each proportion at its lowest.
      {"proportions that sum to 1.05 at least",
       sum_to_one,
       {{&male, {0.7, 1.0}}, {&female, {0.35, 1.0}}},
       false,
       {0.7, 0.35},
       false},
      // 0.1 + 0.4 = 0.5 at most, the female standing at 0.4: the male at its highest.
      {"a proportion below 0.6, the other standing", sum_to_one, {{&male, {0.0, 0.1}}}, false, {0.1, 0.4}, false},
      {"proportions that reach 1 along a line",
       sum_to_one,
       {{&male, {0.0, 1.0}}, {&female, {0.0, 1.0}}},
       true,
       {},
       false},
      // Values that every writer leaves where they are: the rule as it stands.
      {"nothing moves", sum_to_one, {}, true, {}, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::vector<double> nearest;
    EXPECT_EQ(test.can_hold, test.rule.CanHold(SpansOf(test.spans), &nearest));
    if (!test.can_hold) {
      EXPECT_EQ(test.nearest, nearest);
    }
    EXPECT_EQ(test.holds_throughout, test.rule.HoldsThroughout(SpansOf(test.spans)));
  }
}

TEST(RuleTest, AValueOfAListIsReadByItsPositionWhereverTheListMoves) {
  std::vector<adouble> ycs = {0.0, 0.0, 2.0};
  Rule not_all_zero("ycs_values", Range::Closed(0.0, 0.0, ""), Side::kOutside, [] { return std::string(" words"); });
  not_all_zero.AddValue(ycs, 0, 1.0);
  not_all_zero.AddValue(ycs, 1, 1.0);
  EXPECT_FALSE(not_all_zero.Holds());
  // A list that makes room for more values moves them in memory.
  ycs.reserve(ycs.capacity() * 4 + 100);
  ycs[1] = 0.5;
  EXPECT_TRUE(not_all_zero.Holds());
  EXPECT_TRUE(not_all_zero.Reads(&ycs[1]));
  EXPECT_FALSE(not_all_zero.Reads(&ycs[2]));
  EXPECT_EQ(std::vector<const adouble*>({&ycs[0], &ycs[1]}), not_all_zero.Values());
}

}  // namespace
}  // namespace base
}  // namespace korvel
