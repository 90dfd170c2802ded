#include "Minimisers/Cholesky.h"

#include <cmath>
#include <vector>

namespace korvel {
namespace minimisers {
namespace cholesky {

namespace {

// Column j of the factor in rows i to i + kRows - 1, from the columns before it. Each row's sum is taken in the same
// order as alone, so the factor is the same to the last bit, but the rows' sums do not wait on one another: a
// trust-region step may factorise its matrix tens of times (64 estimates: 0.6 of the time of a row at a time). Each
// row's pivot takes the square of its entry in the column, as it would take them all, in order, when its turn came.
template <std::size_t kRows>
void FactorRows(const Matrix& m, std::size_t i, std::size_t j, Matrix& factor, std::vector<double>& pivots) {
  const double* const row_j = factor[j].data();
  const double* rows[kRows];
  double sums[kRows];
#pragma GCC unroll 8
  for (std::size_t r = 0; r < kRows; ++r) {
    rows[r] = factor[i + r].data();
    sums[r] = m[i + r][j];
  }
  for (std::size_t k = 0; k < j; ++k) {
    const double entry = row_j[k];
#pragma GCC unroll 8
    for (std::size_t r = 0; r < kRows; ++r) sums[r] -= rows[r][k] * entry;
  }
#pragma GCC unroll 8
  for (std::size_t r = 0; r < kRows; ++r) {
    const double entry = sums[r] / row_j[j];
    factor[i + r][j] = entry;
    pivots[i + r] -= entry * entry;
  }
}

}  // namespace

bool Factorise(const Matrix& m, double shift, double least_pivot, Matrix& factor) {
  const std::size_t size = m.size();
  // Zeros above the diagonal, and below it where a pivot fails; the rows of a factor of the same size are reused.
  factor.resize(size);
  for (std::vector<double>& row : factor) row.assign(size, 0.0);
  std::vector<double> pivots(size);
  for (std::size_t j = 0; j < size; ++j) pivots[j] = m[j][j] + shift;
  for (std::size_t j = 0; j < size; ++j) {
    const double pivot = pivots[j];
    if (!(pivot > least_pivot) || !std::isfinite(pivot)) return false;
    factor[j][j] = std::sqrt(pivot);
    std::size_t i = j + 1;
    for (; i + 8 <= size; i += 8) FactorRows<8>(m, i, j, factor, pivots);
    if (i + 4 <= size) {
      FactorRows<4>(m, i, j, factor, pivots);
      i += 4;
    }
    if (i + 2 <= size) {
      FactorRows<2>(m, i, j, factor, pivots);
      i += 2;
    }
    if (i < size) FactorRows<1>(m, i, j, factor, pivots);
  }
  return true;
}

std::vector<double> Forward(const Matrix& factor, const std::vector<double>& b) {
  std::vector<double> z(b);
  const std::size_t size = z.size();
  std::size_t i = 0;
  // Four rows at a time take their terms of the entries solved before them together, each row in its own order, and
  // then the terms among themselves: the same sums as a row at a time, without each waiting on the last.
  for (; i + 4 <= size; i += 4) {
    const double* const row_0 = factor[i].data();
    const double* const row_1 = factor[i + 1].data();
    const double* const row_2 = factor[i + 2].data();
    const double* const row_3 = factor[i + 3].data();
    double sum_0 = z[i], sum_1 = z[i + 1], sum_2 = z[i + 2], sum_3 = z[i + 3];
    for (std::size_t k = 0; k < i; ++k) {
      const double entry = z[k];
      sum_0 -= row_0[k] * entry;
      sum_1 -= row_1[k] * entry;
      sum_2 -= row_2[k] * entry;
      sum_3 -= row_3[k] * entry;
    }
    z[i] = sum_0 / row_0[i];
    sum_1 -= row_1[i] * z[i];
    z[i + 1] = sum_1 / row_1[i + 1];
    sum_2 -= row_2[i] * z[i];
    sum_2 -= row_2[i + 1] * z[i + 1];
    z[i + 2] = sum_2 / row_2[i + 2];
    sum_3 -= row_3[i] * z[i];
    sum_3 -= row_3[i + 1] * z[i + 1];
    sum_3 -= row_3[i + 2] * z[i + 2];
    z[i + 3] = sum_3 / row_3[i + 3];
  }
  for (; i < size; ++i) {
    for (std::size_t k = 0; k < i; ++k) z[i] -= factor[i][k] * z[k];
    z[i] /= factor[i][i];
  }
  return z;
}

std::vector<double> Backward(const Matrix& factor, const std::vector<double>& z) {
  std::vector<double> x(z);
  for (std::size_t i = x.size(); i-- > 0;) {
    for (std::size_t k = i + 1; k < x.size(); ++k) x[i] -= factor[k][i] * x[k];
    x[i] /= factor[i][i];
  }
  return x;
}

std::vector<double> Solve(const Matrix& factor, const std::vector<double>& b) {
  return Backward(factor, Forward(factor, b));
}

}  // namespace cholesky
}  // namespace minimisers
}  // namespace korvel
