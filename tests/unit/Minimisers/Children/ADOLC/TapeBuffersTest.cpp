// The Hessian of a tape, taken in blocks of directions, is the Hessian of the function in every entry, also where
// the independents are more than one block holds and the last block is a part one.
#include "Minimisers/Children/ADOLC/TapeBuffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Utilities/Types.h"

namespace korvel {
namespace minimisers {
namespace adolc {
namespace {

TEST(TapeBuffersTest, TheHessianInBlocksIsTheHessianOfTheFunctionInEveryEntry) {
  // f = sum over i of (i + 1) x_i^3 + sum over i < j of (10 i + j + 1) x_i x_j, so that H_ii = 6 (i + 1) x_i and
  // H_ij = H_ji = 10 i + j + 1: every entry differs from every other. Nine independents: two blocks of four
  // directions and one of one. The x_i are quarters, so that every entry is exact.
  constexpr int n = 9;
  std::vector<double> point(n);
  for (int i = 0; i < n; ++i) point[i] = 0.25 * (i + 1);
  TapeBuffers tape(4, n);
  tape.Start();
  {
    std::vector<adouble> x(n);
    adouble f = 0.0;
    for (int i = 0; i < n; ++i) x[i] <<= point[i];
    for (int i = 0; i < n; ++i) {
      f += (i + 1.0) * x[i] * x[i] * x[i];
      for (int j = i + 1; j < n; ++j) f += (10.0 * i + j + 1.0) * x[i] * x[j];
    }
    double value = 0.0;
    f >>= value;
  }
  tape.Finish();
  std::vector<std::vector<double>> hessian;
  EXPECT_GE(tape.Hessian(point, hessian), 0);
  tape.Release();
  ASSERT_EQ(static_cast<std::size_t>(n), hessian.size());
  for (int i = 0; i < n; ++i) {
    ASSERT_EQ(static_cast<std::size_t>(n), hessian[i].size());
    for (int j = 0; j < n; ++j) {
      const double expected = i == j ? 6.0 * (i + 1) * point[i] : 10.0 * std::min(i, j) + std::max(i, j) + 1.0;
      EXPECT_EQ(expected, hessian[i][j]) << "entry " << i << ", " << j;
    }
  }
}

}  // namespace
}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
