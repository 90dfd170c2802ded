// A trust-region search on the search's unbounded scale, driven by reverse communication as the quasi-Newton search
// is: the fit goes on with it where that search stalls. Each step minimises a quadratic model of the objective, its
// curvature a symmetric matrix begun with the exact curvature or the learned approximation and kept up by symmetric
// rank-one updates, within a ball around the point. Any decrease is accepted; a step that fails shrinks the ball, so
// that near a kink, where the gradient is the slope of one side only and the model is wrong beyond it, the steps
// shrink until they stay on the side the model knows. The model need never curve upwards for a step to be taken. The
// search ends where no step within its smallest ball lowers the objective, or where its steps have stopped gaining.
#ifndef KORVEL_MINIMISERS_CHILDREN_ADOLC_TRUSTREGION_H_
#define KORVEL_MINIMISERS_CHILDREN_ADOLC_TRUSTREGION_H_

#include <vector>

#include "Minimisers/Children/ADOLC/FMM.h"

namespace korvel {
namespace minimisers {
namespace adolc {

class TrustRegion {
 public:
  using Matrix = std::vector<std::vector<double>>;

  // The radius of the first ball, of the smallest and of the largest, on the search's scale, where the bounds are
  // -1 and 1: a step across a bound's whole width tells a quadratic model nothing. Where several kinks meet, the
  // steps that stay on the side the model knows can be far shorter than a billionth of the width (a catch at its cap
  // makes the objective's slope along r0 differ by 1e11 either side), and still gain: the smallest ball is some tens
  // of rounding units of a value near the bounds.
  static constexpr double kFirstRadius = 0.1;
  static constexpr double kSmallestRadius = 1e-14;
  static constexpr double kLargestRadius = 1.0;

  // curvature: the model's first curvature, n by n, both triangles filled.
  TrustRegion(int parameter_count, int max_evaluations, int max_iterations, const Matrix& curvature);

  // As FMM::Iterate: x is the point of the last delivery and receives the next trial point; f is the objective at
  // x; g the gradient at x, read only where it was wanted (kStart or kGradientWanted, at a point accepted).
  void Iterate(double* x, double f, const double* g);
  // Begins again where the search ended in its smallest ball, at its accepted point, with curvature (n by n, both
  // triangles filled) as the model's and the first ball's radius, and proposes the next trial point into x: near a
  // kink the model's curvature, learned from steps on both sides of it, may hold neither side's, where the
  // curvature taken at the point holds the side the point is on.
  void BeginAgain(double* x, const Matrix& curvature);

  int status() const { return status_; }
  FMM::Stop stop() const { return stop_; }
  FMM::Limit limit() const { return limit_; }
  int iterations() const { return iterations_; }
  int evaluations() const { return evaluations_; }
  int max_evaluations() const { return max_evaluations_; }
  int max_iterations() const { return max_iterations_; }
  double radius() const { return radius_; }
  // The start, then every point accepted.
  const std::vector<double>& accepted_point() const { return point_; }
  const Matrix& curvature() const { return curvature_; }

  // The step within radius that minimises g's + s'Bs/2 for the curvature B: the Newton step where B is positive
  // definite and the step no longer, else the step of the shift l > 0 for which B + l I is positive definite and
  // (B + l I) s = -g has about the length of the radius. halving_end: where the search for the shift of a step before
  // stopped halving it, 0 for none, and receives this step's; it decides how many factorisations the step takes,
  // never the step.
  static std::vector<double> Step(const Matrix& curvature, const std::vector<double>& gradient, double radius,
                                  double* halving_end = nullptr);

 private:
  // Takes the gradient at the accepted point and proposes the next trial point into x.
  void Accept(double* x, const double* g);
  // Proposes the step from the accepted point within the ball into x, where the search has not ended.
  void Propose(double* x);
  // The symmetric rank-one update for the step s that changed the gradient by y, skipped where its denominator is
  // too small beside the vectors for it to be trusted.
  void Update(const std::vector<double>& s, const std::vector<double>& y);

  const int n_;
  const int max_evaluations_;
  const int max_iterations_;
  int status_ = FMM::kStart;
  FMM::Stop stop_ = FMM::Stop::kNone;
  FMM::Limit limit_ = FMM::Limit::kNone;
  int iterations_ = 0;
  int evaluations_ = 1;
  double radius_ = kFirstRadius;
  Matrix curvature_;
  // The accepted point, its objective and gradient; the step to the trial point, what the model predicts it to
  // gain, and the objective there.
  std::vector<double> point_;
  double value_ = 0.0;
  // The objective at the last accepted points, the latest last.
  std::vector<double> values_;
  std::vector<double> gradient_;
  std::vector<double> step_;
  double predicted_ = 0.0;
  double trial_value_ = 0.0;
  // Where the last step's search for its shift stopped halving it: where the next is likely to.
  double halving_end_ = 0.0;
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_TRUSTREGION_H_
