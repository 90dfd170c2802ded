// The eigenvalues and eigenvectors of a symmetric matrix, for the check of a search's best point, and a curvature
// that is not positive definite made into one that is, for the covariance of the proposals of a chain.
#ifndef KORVEL_MINIMISERS_SPECTRUM_H_
#define KORVEL_MINIMISERS_SPECTRUM_H_

#include <cstddef>
#include <vector>

namespace korvel {
namespace minimisers {
namespace spectrum {

using Matrix = std::vector<std::vector<double>>;

// The eigenvalues of the symmetric matrix, in no order, and its eigenvectors, the columns of vectors, by cyclic
// Jacobi rotations.
void Decompose(const Matrix& matrix, std::vector<double>& values, Matrix& vectors);

// What LiftToFloor did, on the scale where every flagged row's own curvature is 1: how many eigenvalues it raised,
// of how many, the least of them before, the floor it raised them to and the largest eigenvalue in size.
struct Lift {
  std::size_t raised = 0;
  std::size_t size = 0;
  double least = 0.0;
  double floor = 0.0;
  double largest = 0.0;
};

// Scales the symmetric matrix m, restricted to the flagged rows, to a unit diagonal (by |m_ii|, 1 where that is 0),
// and raises every eigenvalue there that is not above rounding_share times the largest in size, those that are not
// positive and those within rounding of 0 beside the largest, whose sign means nothing, to a floor: the least
// eigenvalue above that line, or the largest in size where none is (1 where every eigenvalue is 0). Where it raises
// any, m receives the matrix so made, in its own units; the rows and columns not flagged are left as they are. Every
// entry of the flagged rows must be finite.
Lift LiftToFloor(Matrix& m, const std::vector<bool>& flagged, double rounding_share);

}  // namespace spectrum
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_SPECTRUM_H_
