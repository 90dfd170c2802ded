#include "Utilities/PassiveValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

namespace korvel {
namespace utilities {
namespace {

// The reader agrees with the library on values it did not see made, the values that are not finite among them,
// also after the library has grown its store for more adoubles, moving it. The store grows once, by as many adoubles
// as that takes from whatever size it has: it never shrinks, and one grown far beyond what the other tests need would
// make every sweep of every later tape in the process allocate and clear all of it.
TEST(PassiveValuesTest, ReadsWhatTheLibraryHolds) {
  std::vector<adouble> numbers;
  for (int i = 0; i < 100; ++i) numbers.emplace_back(0.5 * i);
  numbers[7] = std::numeric_limits<double>::infinity();
  numbers[8] = std::numeric_limits<double>::quiet_NaN();
  // Locations freed in between are given out again, so later adoubles do not follow on from earlier ones.
  auto freed = std::make_unique<std::vector<adouble>>(50, 1.0);
  freed.reset();
  for (int i = 0; i < 100; ++i) numbers.emplace_back(-3.0 * i);
  // A deque adds adoubles without copying those it holds.
  std::deque<adouble> many;
  const double* const before = &static_cast<const double&>(numbers.front());
  while (&static_cast<const double&>(numbers.front()) == before) {
    ASSERT_LT(many.size(), std::size_t(1) << 24) << "the store never moved";
    many.emplace_back(2.0);
  }
  for (int i = 0; i < 10; ++i) numbers.emplace_back(i + 0.25);

  const PassiveValues values(many.back());
  for (const adouble& number : numbers) {
    if (std::isnan(number.value()))
      EXPECT_TRUE(std::isnan(values(number)));
    else
      EXPECT_EQ(number.value(), values(number));
  }
  EXPECT_EQ(2.0, values(many.front()));
}

}  // namespace
}  // namespace utilities
}  // namespace korvel
