#include "Minimisers/Cholesky.h"

#include <cmath>

namespace korvel {
namespace minimisers {
namespace cholesky {

bool Factorise(const Matrix& m, double shift, double least_pivot, Matrix& factor) {
  const std::size_t size = m.size();
  factor.assign(size, std::vector<double>(size, 0.0));
  for (std::size_t j = 0; j < size; ++j) {
    double pivot = m[j][j] + shift;
    for (std::size_t k = 0; k < j; ++k) pivot -= factor[j][k] * factor[j][k];
    if (!(pivot > least_pivot) || !std::isfinite(pivot)) return false;
    factor[j][j] = std::sqrt(pivot);
    for (std::size_t i = j + 1; i < size; ++i) {
      double sum = m[i][j];
      for (std::size_t k = 0; k < j; ++k) sum -= factor[i][k] * factor[j][k];
      factor[i][j] = sum / factor[j][j];
    }
  }
  return true;
}

std::vector<double> Forward(const Matrix& factor, const std::vector<double>& b) {
  std::vector<double> z(b);
  for (std::size_t i = 0; i < z.size(); ++i) {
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
