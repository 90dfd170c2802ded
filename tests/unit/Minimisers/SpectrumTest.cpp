// A curvature that is not positive definite, made one for the covariance of a chain's proposals: on the scale where
// each estimate's own curvature is 1, its eigenvalues that are not positive, or within rounding of 0 beside the
// largest, are raised to the least of the others, and the rest of the matrix is left as it is.
#include "Minimisers/Spectrum.h"

#include <gtest/gtest.h>

#include <vector>

namespace korvel {
namespace minimisers {
namespace spectrum {
namespace {

TEST(SpectrumTest, RaisesWhatIsNotAboveRoundingToTheLeastCurvatureAboveIt) {
  struct Case {
    const char* name;
    Matrix matrix;
    std::vector<bool> flagged;
    Matrix lifted;
    Lift lift;
  };
  // Each matrix is D S D, S of unit diagonal and D the square roots of the diagonal; the lifted matrix is D S' D,
  // S' = sum of lambda' v v' over S's eigenvalues lambda, each not above 1e-8 of the largest raised to the floor.
  const std::vector<Case> cases = {
      // S over rows 0, 2 and 3 = [[1, 2, 0], [2, 1, 0], [0, 0, 1]]: eigenvalues 3 along (1, 1, 0), -1 along (1, -1, 0)
      // and 1 along (0, 0, 1); -1 is raised to 1, so S' = [[2, 1, 0], [1, 2, 0], [0, 0, 1]], D = diag(2, 3, 4). Row 1
      // is not flagged and stays as it is.
      {"a saddle, beside a row left out",
       {{4.0, 7.0, 12.0, 0.0}, {7.0, 5.0, 7.0, 1.0}, {12.0, 7.0, 9.0, 0.0}, {0.0, 1.0, 0.0, 16.0}},
       {true, false, true, true},
       {{8.0, 7.0, 6.0, 0.0}, {7.0, 5.0, 7.0, 1.0}, {6.0, 7.0, 18.0, 0.0}, {0.0, 1.0, 0.0, 16.0}},
       {1, 3, -1.0, 1.0, 3.0}},
      // Eigenvalues 2 - 1e-10 along (1, 1, 0), 1e-10 along (1, -1, 0), within rounding of 0 beside the largest, and
      // 1: S' = (2 - 1e-10) v v' + u u' + e3 e3'.
      {"a curvature within rounding of 0",
       {{1.0, 1.0 - 1e-10, 0.0}, {1.0 - 1e-10, 1.0, 0.0}, {0.0, 0.0, 1.0}},
       {true, true, true},
       {{1.5 - 5e-11, 0.5 - 5e-11, 0.0}, {0.5 - 5e-11, 1.5 - 5e-11, 0.0}, {0.0, 0.0, 1.0}},
       {1, 3, 1e-10, 1.0, 2.0 - 1e-10}},
      // Eigenvalues 2 - 1e-7 and 1e-7, five times the line: a small curvature, but the matrix determines it.
      {"a small curvature above rounding",
       {{1.0, 1.0 - 1e-7}, {1.0 - 1e-7, 1.0}},
       {true, true},
       {{1.0, 1.0 - 1e-7}, {1.0 - 1e-7, 1.0}},
       {0, 2, 1e-7, 1e-7, 2.0 - 1e-7}},
      // S = [[-1]]: no eigenvalue lies above the line, so the floor is the largest in size.
      {"nothing above rounding", {{-4.0}}, {true}, {{4.0}}, {1, 1, -1.0, 1.0, 1.0}},
      // S = [[1, 0.5], [0.5, 1]]: eigenvalues 0.5 and 1.5.
      {"positive definite", {{2.0, 1.0}, {1.0, 2.0}}, {true, true}, {{2.0, 1.0}, {1.0, 2.0}}, {0, 2, 0.5, 0.5, 1.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Matrix m = c.matrix;
    const Lift lift = LiftToFloor(m, c.flagged, 1e-8);
    EXPECT_EQ(c.lift.raised, lift.raised);
    EXPECT_EQ(c.lift.size, lift.size);
    EXPECT_NEAR(c.lift.least, lift.least, 1e-13);
    EXPECT_NEAR(c.lift.floor, lift.floor, 1e-13);
    EXPECT_NEAR(c.lift.largest, lift.largest, 1e-13);
    for (std::size_t i = 0; i < m.size(); ++i) {
      for (std::size_t j = 0; j < m.size(); ++j) {
        EXPECT_NEAR(c.lifted[i][j], m[i][j], 1e-12 * (1.0 + c.lifted[i][j])) << i << ", " << j;
        EXPECT_EQ(m[i][j], m[j][i]);
      }
    }
    // A matrix with nothing to raise is not written again.
    if (c.lift.raised == 0) {
      EXPECT_EQ(c.matrix, m);
    }
  }
}

}  // namespace
}  // namespace spectrum
}  // namespace minimisers
}  // namespace korvel
