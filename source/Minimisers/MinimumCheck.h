// Judges whether the point where a search stopped is a minimum, from the gradient and the Hessian of the objective
// there, on the scale the estimates' bounds are given on. A gradient test alone is fooled by the size of the
// objective and by the slope of the map onto the search's scale; the curvature is not.
#ifndef KORVEL_MINIMISERS_MINIMUMCHECK_H_
#define KORVEL_MINIMISERS_MINIMUMCHECK_H_

#include <cstddef>
#include <string>
#include <vector>

namespace korvel {
namespace minimisers {

class MinimumCheck {
 public:
  using Matrix = std::vector<std::vector<double>>;

  // The largest decrease of the objective, a negative log-likelihood, that is not worth searching for, and the most
  // a fit may leave: a point whose curvature predicts more is searched on until the searches stop gaining it, and a
  // bound that holds an estimate back from more has not been shown to hold it.
  static constexpr double kMargin = 0.01;

  // A curvature whose size is at most this share of the largest, on the scale where every estimate's own curvature is
  // 1, holds nothing but rounding: the direction is flat, whatever its sign (see IsFlat).
  static constexpr double kFlatShare = 1e-8;

  // An estimate that a Newton step would carry past one of its bounds: the objective still falls beyond it.
  struct HeldByBound {
    std::size_t estimate;
    // 1 the upper bound, -1 the lower.
    int bound;
    // Where the Newton step would put the estimate.
    double predicted_value;
    // What the curvature predicts the objective to fall by along that step, to its end and up to the bound.
    double decrease;
    double decrease_to_bound;
  };
  // A direction in which the objective does not curve upwards, on the scale where every estimate's own curvature
  // is 1: its curvature there, whether that is flat, the estimates that name it with their weights, largest first,
  // and every estimate's weight in it, indexed as the Hessian (0 for those not judged).
  struct Direction {
    double curvature;
    std::vector<std::pair<std::size_t, double>> weights;
    bool flat = false;
    std::vector<double> components = {};
    // Flat where the Newton steps from the point lead, though not at the point (see FlatWhereTheStepLeads).
    bool flat_past_the_step = false;
  };
  // An estimate that moves the objective by at most kMargin across its bounds: what the curvature predicts the
  // objective to change by when it alone moves from the point to the farther of its bounds. The data and its prior
  // fix it no closer than its bounds do, though the point may be a minimum.
  struct Loose {
    std::size_t estimate;
    double change;
  };
  // One estimate's part of the predicted decrease.
  struct Share {
    std::size_t estimate;
    double decrease;
  };
  // One estimate's component of the gradient on the scale where its own curvature is 1: g_i / sqrt(|H_ii|), half
  // whose square the objective falls by along that estimate alone.
  struct Slope {
    std::size_t estimate;
    double gradient;
  };

  struct Verdict {
    std::vector<HeldByBound> held_by_bound;
    // The estimates whose rows of the Hessian hold a value that is not finite: then nothing else is judged.
    std::vector<std::size_t> not_finite;
    // Empty when the curvature is positive in every direction.
    std::vector<Direction> not_positive;
    // With not_positive: the largest curvature, and the gradient on the same scale, largest first.
    double largest_curvature = 0.0;
    std::vector<Slope> steepest;
    // 1/2 g' H^-1 g over the estimates that no bound holds, once the curvature is positive.
    double predicted_decrease = 0.0;
    // Of the predicted decrease, largest first.
    std::vector<Share> shares;
    // The judged estimates that move the objective by at most kMargin across their bounds, in their order, once the
    // curvature is positive.
    std::vector<Loose> loose;
    // Once the curvature is positive: its flattest direction on the unit-diagonal scale (with the largest curvature
    // in largest_curvature and the gradient in steepest), and the Newton step in estimate units, indexed as the
    // Hessian.
    Direction flattest{0.0, {}};
    std::vector<double> newton_step;

    // The point is a minimum within the bounds: its curvature is positive, and what it predicts the objective could
    // still fall by, the Newton step's decrease with what moving each estimate held by a bound up to it would add,
    // is within kMargin.
    bool Passed() const;
    // What the curvature predicts the objective could still fall by inside the bounds: the predicted decrease, and
    // what moving each estimate held by a bound up to it would add.
    double FurtherDecrease() const;
  };

  // Judges the estimates flagged in judged; the others are held where they stand. hessian is n by n (both
  // triangles filled), the rest have n entries; objective is the objective at the point, whose size tells what is
  // rounding in it. An estimate that the Newton step carries past a bound is held by that bound and the step taken
  // again without it, first bound met first, until no step leaves the bounds.
  static Verdict Judge(const Matrix& hessian, const std::vector<double>& gradient, const std::vector<double>& values,
                       const std::vector<double>& lower_bounds, const std::vector<double>& upper_bounds,
                       const std::vector<bool>& judged, double objective = 0.0);

  // Names the direction flat, found flat where the Newton steps from a point whose curvature is positive lead, as
  // the verdict of that point: it is no minimum. Along a straight line through a curved valley in which the
  // objective does not change (two estimates that enter it only as their product), the curvature is the slope the
  // search left times the line's bend away from the valley: no rounding at the point, it vanishes with the slope.
  static void FlatWhereTheStepLeads(Verdict& verdict, const Direction& flat);

  // The direction in which estimate moves by 1 with the flagged estimates following it as the curvature has them, at
  // the least objective its quadratic allows: -H_FF^-1 H_Fi for the flagged F, 1 for the estimate, 0 elsewhere,
  // indexed as the Hessian. Empty where the Hessian over the flagged is not positive definite beyond rounding.
  static std::vector<double> Following(const Matrix& hessian, const std::vector<bool>& flagged, std::size_t estimate);

  // True when the Hessian, restricted to the flagged estimates and scaled to a unit diagonal, is positive definite
  // beyond rounding: no curvature is at most kFlatShare of the largest.
  static bool PositiveDefinite(const Matrix& hessian, const std::vector<bool>& flagged);

  // Why a symmetric matrix, restricted to the flagged rows and scaled to a unit diagonal, cannot be factorised as
  // the curvature of a minimum, or its inverse, can: empty where PositiveDefinite holds; "holds values that are not
  // finite"; "is numerically singular, condition c" where every eigenvalue is positive but the smallest is within
  // rounding of 0 beside the largest, c their ratio; else "is not positive definite".
  static std::string Fault(const Matrix& matrix, const std::vector<bool>& flagged);
};

}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_MINIMUMCHECK_H_
