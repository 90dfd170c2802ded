// The quasi-Newton search: a BFGS-updated Cholesky factor of the Hessian and a backtracking line search, driven by
// reverse communication so that the caller evaluates every function value and gradient itself.
#ifndef KORVEL_MINIMISERS_CHILDREN_ADOLC_FMM_H_
#define KORVEL_MINIMISERS_CHILDREN_ADOLC_FMM_H_

#include <vector>

namespace korvel {
namespace minimisers {
namespace adolc {

class FMM {
 public:
  // What the caller must deliver next, or how the search ended.
  enum Status {
    kFailed = -3,
    kLimitReached = -2,
    kConverged = -1,
    kFunctionWanted = 0,
    kGradientWanted = 1,
    kStart = 2,
  };
  // Which limit ended a search whose status is kLimitReached.
  enum class Limit { kNone, kEvaluations, kIterations };
  // Which test ended the search, once it has ended.
  enum class Stop {
    kNone,
    kGradientTest,
    kStepTest,
    kEvaluations,
    kIterations,
    kLineSearchLoops,
    kStepTooSmall,
    kMaxSteps,
    // A trust-region search that goes on after this one found no lower point within its smallest region, or its
    // steps stopped gaining.
    kSmallestRegion,
  };

  FMM(int parameter_count, int max_evaluations, int max_iterations, double gradient_tolerance);
  virtual ~FMM() = default;

  // One step of the search. x is the point of the last delivery and receives the next trial point; f is the
  // objective at x; g is the gradient at x, read only when a gradient was wanted (status 1 or 2). Does nothing once
  // the search has ended.
  void Iterate(double* x, double f, const double* g);
  // Starts the search with the Cholesky factor of another search's approximation of the Hessian (its rows, lower
  // triangle in use) in place of max(|f|, 1) times the identity, so that it goes on with the curvature that one had
  // learned. Only before the first gradient is delivered.
  void StartWithFactor(const std::vector<std::vector<long double>>& factor);
  // Lowers the limits by evaluations and iterations that the caller spent elsewhere while the search waited, so that
  // a search that goes on after others keeps within the limits they share.
  void ShortenLimits(int evaluations, int iterations);

  int status() const { return status_; }
  int iterations() const { return iterations_; }
  int evaluations() const { return evaluations_; }
  Limit limit() const { return limit_; }
  Stop stop() const { return stop_; }
  int max_evaluations() const { return max_evaluations_; }
  int max_iterations() const { return max_iterations_; }
  // How many BFGS updates changed the factor: until there are as many as parameters, the factor holds only part of
  // the curvature, the rest being its starting guess.
  int updates() const { return updates_; }
  // The last point whose gradient was delivered: the start point, then every point the line search accepted. On
  // the endings that leave a trial point in x, this is where the search stands.
  const std::vector<double>& accepted_point() const { return accepted_point_; }
  // Row i of the Cholesky factor; only entries 0 to i are in use.
  const std::vector<long double>& factor_row(int i) const { return factor_[i]; }

 private:
  using Vector = std::vector<long double>;
  using Matrix = std::vector<Vector>;

  void StartIteration(double* x, double f, const double* g);
  // Where the search has had all its function values, ends it at its limit, back at the current point, in place of
  // asking for one more; whether it did.
  bool EvaluationsSpent(double* x);
  void LineSearchStep(double* x, double f);
  // The gradient test at the current point.
  bool GradientIsSmall() const;
  // The step test between the current and the previous accepted point; uses relative_lengths_ as scratch.
  bool StepIsSmall();
  // The Newton step from the current point, and its first trial point written into x.
  void StartLineSearch(double* x);
  // The BFGS update of the factor for the step from previous_point_ to current_point_.
  void UpdateFactor();
  // Turns the upper triangle of matrix into the triangular factor R of (that triangle + u v^T).
  void QrUpdate(Vector& u, const Vector& v, Matrix& matrix) const;
  // Jacobi rotation of rows i and i + 1 of matrix, from column i on.
  void ApplyRotation(int i, long double a, long double b, Matrix& matrix) const;
  // Solves L L^T result = right_hand_side with the factor L.
  void SolveFactored(const Vector& right_hand_side, Vector& result) const;
  // Writes the point, rounded to double, into the caller's x.
  void SetPoint(double* x, const Vector& point) const;

  const int n_;
  int max_evaluations_;
  int max_iterations_;
  const long double gradient_tolerance_;
  const int max_line_search_loops_ = 200;
  const double sufficient_decrease_ = 0.0001;
  const long double max_step_length_ = 1000.0L;
  double epsilon_;
  long double step_tolerance_;

  int status_ = kStart;
  Limit limit_ = Limit::kNone;
  Stop stop_ = Stop::kNone;
  int iterations_ = 0;
  int evaluations_ = 1;
  int line_search_loops_ = 0;
  int updates_ = 0;
  bool max_step_taken_ = false;
  int consecutive_max_steps_ = 0;

  Vector current_point_;
  Vector previous_point_;
  Vector trial_point_;
  Vector step_;
  Vector gradient_;
  Vector previous_gradient_;
  Vector relative_lengths_;
  Matrix factor_;
  // The factor is given from outside rather than guessed at the first gradient.
  bool factor_given_ = false;
  std::vector<double> accepted_point_;

  long double trial_value_ = 0.0L;
  long double current_value_ = 0.0L;
  long double previous_trial_value_ = 0.0L;
  long double lambda_ = 0.0L;
  long double previous_lambda_ = 0.0L;
  long double min_lambda_ = 0.0L;
  long double initial_slope_ = 0.0L;
  long double newton_length_ = 0.0L;
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_FMM_H_
