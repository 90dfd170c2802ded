// Values that a writer only tries are written for the time of the check of the blocks' rules, and what their
// targets held is put back, whatever the check finds.
#include "Estimates/BlockRules.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace korvel {
namespace estimates {
namespace {

TEST(BlockRulesTest, TriedValuesStandWhileTheCheckRunsAndAreTakenBackAfterIt) {
  adouble a = 1.0;
  adouble b = 2.0;
  // b is tried twice: it gets back what it held before either.
  std::vector<TriedValue> tried = {{&a, 10.0}, {&b, 20.0}, {&b, 30.0}};
  const double seen = AtTriedValues(tried, [&] { return a.value() + b.value(); });
  EXPECT_EQ(40.0, seen);
  EXPECT_EQ(1.0, a.value());
  EXPECT_EQ(2.0, b.value());

  // Also when the check ends with an error, as a test that catches errors sees it.
  tried = {{&a, 5.0}};
  EXPECT_THROW(AtTriedValues(tried, []() -> bool { throw std::runtime_error("refused"); }), std::runtime_error);
  EXPECT_EQ(1.0, a.value());
}

}  // namespace
}  // namespace estimates
}  // namespace korvel
