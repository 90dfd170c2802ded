// The Cholesky factor of m + shift I, taken in blocks of rows, is the factor in every entry, whatever the size leaves
// over from the blocks; a pivot not above the least allowed fails; and the solves with the factor give the solution.
#include "Minimisers/Cholesky.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvel {
namespace minimisers {
namespace cholesky {
namespace {

// A lower-triangular factor of small integers with a positive diagonal, so that L L', its factorisation and the
// solves with it are exact in doubles.
Matrix IntegerFactor(std::size_t size) {
  Matrix factor(size, std::vector<double>(size, 0.0));
  for (std::size_t i = 0; i < size; ++i) {
    for (std::size_t j = 0; j < i; ++j) factor[i][j] = static_cast<double>((7 * i + 3 * j) % 5) - 2.0;
    factor[i][i] = 1.0 + static_cast<double>(i % 3);
  }
  return factor;
}

Matrix TimesItsTranspose(const Matrix& factor) {
  const std::size_t size = factor.size();
  Matrix product(size, std::vector<double>(size, 0.0));
  for (std::size_t i = 0; i < size; ++i) {
    for (std::size_t j = 0; j < size; ++j) {
      for (std::size_t k = 0; k < size; ++k) product[i][j] += factor[i][k] * factor[j][k];
    }
  }
  return product;
}

TEST(CholeskyTest, TheFactorInBlocksOfRowsIsTheFactorInEveryEntry) {
  // 1 to 23 rows: below each column, every count of rows the blocks of 8, 4, 2 and 1 leave over.
  for (std::size_t size = 1; size <= 23; ++size) {
    SCOPED_TRACE(std::to_string(size) + " rows");
    const Matrix expected = IntegerFactor(size);
    Matrix m = TimesItsTranspose(expected);
    Matrix factor;
    ASSERT_TRUE(Factorise(m, 0.0, 0.0, factor));
    EXPECT_EQ(expected, factor);
    // The same factor of m - 2 I shifted by 2.
    for (std::size_t i = 0; i < size; ++i) m[i][i] -= 2.0;
    ASSERT_TRUE(Factorise(m, 2.0, 0.0, factor));
    EXPECT_EQ(expected, factor);
  }
}

TEST(CholeskyTest, APivotNotAboveTheLeastAllowedFails) {
  const Matrix expected = IntegerFactor(13);
  Matrix m = TimesItsTranspose(expected);
  Matrix factor;
  // The least pivots are L_ii^2 = 1 (i = 0, 3, ..., 12): they pass a least pivot below 1 and fail one of 1; the last
  // fails where its diagonal entry falls by 1, to a pivot of 0.
  EXPECT_TRUE(Factorise(m, 0.0, 0.5, factor));
  EXPECT_FALSE(Factorise(m, 0.0, 1.0, factor));
  m[12][12] -= 1.0;
  EXPECT_FALSE(Factorise(m, 0.0, 0.0, factor));
  EXPECT_TRUE(Factorise(m, 0.5, 0.0, factor));
}

TEST(CholeskyTest, TheSolvesGiveTheSolution) {
  const std::size_t size = 13;
  const Matrix factor = IntegerFactor(size);
  const Matrix m = TimesItsTranspose(factor);
  std::vector<double> x(size), b(size, 0.0);
  for (std::size_t i = 0; i < size; ++i) x[i] = static_cast<double>(i % 4) - 1.0;
  for (std::size_t i = 0; i < size; ++i) {
    for (std::size_t j = 0; j < size; ++j) b[i] += m[i][j] * x[j];
  }
  EXPECT_EQ(x, Solve(factor, b));
}

}  // namespace
}  // namespace cholesky
}  // namespace minimisers
}  // namespace korvel
