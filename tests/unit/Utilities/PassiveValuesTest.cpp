#include "Utilities/PassiveValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace korvel {
namespace utilities {
namespace {

// The reader agrees with the library on values it did not see made, the values that are not finite among them,
// also after the library has grown its store for many more adoubles.
TEST(PassiveValuesTest, ReadsWhatTheLibraryHolds) {
  std::vector<adouble> numbers;
  for (int i = 0; i < 100; ++i) numbers.emplace_back(0.5 * i);
  numbers[7] = std::numeric_limits<double>::infinity();
  numbers[8] = std::numeric_limits<double>::quiet_NaN();
  // Locations freed in between are given out again, so later adoubles do not follow on from earlier ones.
  auto freed = std::make_unique<std::vector<adouble>>(50, 1.0);
  freed.reset();
  for (int i = 0; i < 100; ++i) numbers.emplace_back(-3.0 * i);
  std::vector<adouble> many(200000, 2.0);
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
