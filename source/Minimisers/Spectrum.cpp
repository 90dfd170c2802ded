#include "Minimisers/Spectrum.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace korvel {
namespace minimisers {
namespace spectrum {

namespace {
// A Jacobi sweep ends the eigen-decomposition once the off-diagonal entries square to this share of the whole.
constexpr double kJacobiTolerance = 1e-24;
constexpr int kMaxJacobiSweeps = 100;
}  // namespace

// Only needed, and only run, when a curvature is not positive. The matrix is held in one block row by row, and the
// eigenvectors as its rows, so that two of the three walks of each rotation go through memory in order.
void Decompose(const Matrix& matrix, std::vector<double>& values, Matrix& vectors) {
  const std::size_t size = matrix.size();
  std::vector<double> s(size * size);
  for (std::size_t i = 0; i < size; ++i) std::copy(matrix[i].begin(), matrix[i].end(), s.begin() + i * size);
  // Row p holds the eigenvector of column p.
  std::vector<double> rows(size * size, 0.0);
  for (std::size_t i = 0; i < size; ++i) rows[i * size + i] = 1.0;
  for (int sweep = 0; sweep < kMaxJacobiSweeps; ++sweep) {
    double off_diagonal = 0.0;
    double whole = 0.0;
    for (std::size_t p = 0; p < size; ++p) {
      for (std::size_t q = 0; q < size; ++q) {
        const double entry = s[p * size + q];
        whole += entry * entry;
        if (p != q) off_diagonal += entry * entry;
      }
    }
    if (!(off_diagonal > kJacobiTolerance * whole)) break;
    for (std::size_t p = 0; p + 1 < size; ++p) {
      for (std::size_t q = p + 1; q < size; ++q) {
        const double pq = s[p * size + q];
        if (pq == 0.0) continue;
        // The rotation that zeroes s[p][q]: t = tan of its angle, the smaller root.
        const double theta = (s[q * size + q] - s[p * size + p]) / (2.0 * pq);
        const double t = (theta >= 0.0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0);
        const double sine = t * c;
        for (std::size_t k = 0; k < size; ++k) {
          const double kp = s[k * size + p];
          const double kq = s[k * size + q];
          s[k * size + p] = c * kp - sine * kq;
          s[k * size + q] = sine * kp + c * kq;
        }
        // Rows p and q of s, then eigenvectors p and q, turn by the same rotation.
        const auto rotate = [c, sine, size](double* const a, double* const b) {
          for (std::size_t k = 0; k < size; ++k) {
            const double ak = a[k];
            const double bk = b[k];
            a[k] = c * ak - sine * bk;
            b[k] = sine * ak + c * bk;
          }
        };
        rotate(&s[p * size], &s[q * size]);
        rotate(&rows[p * size], &rows[q * size]);
      }
    }
  }
  values.resize(size);
  for (std::size_t i = 0; i < size; ++i) values[i] = s[i * size + i];
  vectors.assign(size, std::vector<double>(size, 0.0));
  for (std::size_t p = 0; p < size; ++p) {
    for (std::size_t k = 0; k < size; ++k) vectors[k][p] = rows[p * size + k];
  }
}

Lift LiftToFloor(Matrix& m, const std::vector<bool>& flagged, double rounding_share) {
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < flagged.size(); ++i) {
    if (flagged[i]) rows.push_back(i);
  }
  Lift lift;
  lift.size = rows.size();
  if (rows.empty()) return lift;
  const std::size_t size = rows.size();
  std::vector<double> scale(size, 1.0);
  for (std::size_t a = 0; a < size; ++a) {
    const double diagonal = std::fabs(m[rows[a]][rows[a]]);
    if (diagonal > 0.0) scale[a] = 1.0 / std::sqrt(diagonal);
  }
  Matrix scaled(size, std::vector<double>(size, 0.0));
  for (std::size_t a = 0; a < size; ++a) {
    for (std::size_t b = 0; b < size; ++b) scaled[a][b] = scale[a] * m[rows[a]][rows[b]] * scale[b];
  }
  std::vector<double> values;
  Matrix vectors;
  Decompose(scaled, values, vectors);

  lift.least = *std::min_element(values.begin(), values.end());
  for (double value : values) lift.largest = std::max(lift.largest, std::fabs(value));
  // The least curvature the matrix determines is the floor: along a direction where it determines none, proposals
  // get the widest scale of those where it does. Where it determines none at all, each estimate's own scale.
  const double rounding = rounding_share * lift.largest;
  lift.floor = lift.largest > 0.0 ? lift.largest : 1.0;
  for (double value : values) {
    if (value > rounding) lift.floor = std::min(lift.floor, value);
  }
  for (double& value : values) {
    if (value > rounding) continue;
    value = lift.floor;
    ++lift.raised;
  }
  if (lift.raised == 0) return lift;
  for (std::size_t a = 0; a < size; ++a) {
    for (std::size_t b = a; b < size; ++b) {
      double entry = 0.0;
      for (std::size_t k = 0; k < size; ++k) entry += vectors[a][k] * values[k] * vectors[b][k];
      m[rows[a]][rows[b]] = entry / (scale[a] * scale[b]);
      m[rows[b]][rows[a]] = m[rows[a]][rows[b]];
    }
  }
  return lift;
}

}  // namespace spectrum
}  // namespace minimisers
}  // namespace korvel
