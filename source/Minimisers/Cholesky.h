// The Cholesky factor L of a symmetric matrix, m = L L', and the solves with it, for the check of a search's best
// point and the trust-region search's steps.
#ifndef KORVEL_MINIMISERS_CHOLESKY_H_
#define KORVEL_MINIMISERS_CHOLESKY_H_

#include <vector>

namespace korvel {
namespace minimisers {
namespace cholesky {

using Matrix = std::vector<std::vector<double>>;

// The lower-triangular factor of m + shift I; false where a pivot is not above least_pivot or not finite, so that
// m + shift I is not positive definite, or not beyond least_pivot.
bool Factorise(const Matrix& m, double shift, double least_pivot, Matrix& factor);
// Solves L z = b.
std::vector<double> Forward(const Matrix& factor, const std::vector<double>& b);
// Solves L' x = z.
std::vector<double> Backward(const Matrix& factor, const std::vector<double>& z);
// Solves L L' x = b.
std::vector<double> Solve(const Matrix& factor, const std::vector<double>& b);

}  // namespace cholesky
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHOLESKY_H_
