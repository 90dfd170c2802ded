#include "Minimisers/Children/ADOLC/FMM.h"

#include <cmath>
#include <iostream>

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace minimisers {
namespace adolc {

namespace {
// Every square root of the search is taken in double precision.
long double Sqrt(long double value) { return std::sqrt(static_cast<double>(value)); }
double Abs(long double value) { return std::fabs(static_cast<double>(value)); }

// The largest over i of |numerator_i| / fmax(|point_i|, 1), in double precision; NaN terms are ignored.
double LargestRelative(const std::vector<long double>& numerator, const std::vector<long double>& point) {
  double largest = 0.0;
  for (std::size_t i = 0; i < point.size(); ++i)
    largest = std::fmax(largest, Abs(numerator[i]) / std::fmax(Abs(point[i]), 1.0));
  return largest;
}

// The search's own messages, on standard error. The trace's text held back for standard output goes out first, so
// that the two streams shown together keep the order they were written in.
std::ostream& SearchMessage() {
  utilities::Logging::WritePendingOutput();
  return std::cerr;
}
}  // namespace

FMM::FMM(int parameter_count, int max_evaluations, int max_iterations, double gradient_tolerance)
    : n_(parameter_count),
      max_evaluations_(max_evaluations),
      max_iterations_(max_iterations),
      gradient_tolerance_(gradient_tolerance),
      current_point_(parameter_count, 0.0L),
      previous_point_(parameter_count, 0.0L),
      trial_point_(parameter_count, 0.0L),
      step_(parameter_count, 0.0L),
      gradient_(parameter_count, 0.0L),
      previous_gradient_(parameter_count, 0.0L),
      relative_lengths_(parameter_count, 0.0L),
      factor_(parameter_count, Vector(parameter_count, 0.0L)),
      accepted_point_(parameter_count, 0.0) {
  // The spacing of doubles at 1, found the portable way.
  epsilon_ = 1.0;
  for (int i = 0; i < 53; ++i) epsilon_ /= 2.0;
  epsilon_ *= 2.0;
  step_tolerance_ = std::pow(epsilon_, 2.0 / 3.0);
}

void FMM::StartWithFactor(const std::vector<std::vector<long double>>& factor) {
  for (int i = 0; i < n_; ++i) {
    for (int j = 0; j < n_; ++j) factor_[i][j] = j <= i ? factor[i][j] : 0.0L;
  }
  factor_given_ = true;
}

void FMM::ShortenLimits(int evaluations, int iterations) {
  max_evaluations_ -= evaluations;
  max_iterations_ -= iterations;
}

void FMM::Iterate(double* x, double f, const double* g) {
  if (status_ == kGradientWanted || status_ == kStart)
    StartIteration(x, f, g);
  else if (status_ == kFunctionWanted)
    LineSearchStep(x, f);
}

void FMM::StartIteration(double* x, double f, const double* g) {
  accepted_point_.assign(x, x + n_);
  ++iterations_;
  if (iterations_ == 1 && !factor_given_) {
    // The first Hessian approximation is max(|f|, 1) times the identity.
    const long double diagonal = (f > 1.0 || f < -1.0) ? Sqrt(std::fabs(f)) : 1.0L;
    for (int i = 0; i < n_; ++i) {
      for (int j = 0; j < n_; ++j) factor_[i][j] = 0.0L;
      factor_[i][i] = diagonal;
    }
  }
  if (iterations_ > max_iterations_) {
    status_ = kLimitReached;
    limit_ = Limit::kIterations;
    stop_ = Stop::kIterations;
    SearchMessage() << "FMM: Too many quasi newton iterations  (" << iterations_ << ")" << std::endl;
    return;
  }

  for (int i = 0; i < n_; ++i) {
    current_point_[i] = x[i];
    previous_gradient_[i] = gradient_[i];
    gradient_[i] = g[i];
  }
  current_value_ = f;

  if (max_step_taken_) {
    if (++consecutive_max_steps_ == 5) {
      SearchMessage() << "FMM: Max newton steps (5)" << std::endl;
      status_ = kFailed;
      stop_ = Stop::kMaxSteps;
      return;
    }
  } else {
    consecutive_max_steps_ = 0;
  }

  if (GradientIsSmall()) {
    status_ = kConverged;
    stop_ = Stop::kGradientTest;
    return;
  }
  if (iterations_ > 1) {
    if (StepIsSmall()) {
      SearchMessage() << "FMM: Small step size convergence" << std::endl;
      status_ = kConverged;
      stop_ = Stop::kStepTest;
      return;
    }
    UpdateFactor();
  }
  if (EvaluationsSpent(x)) return;
  StartLineSearch(x);
}

bool FMM::EvaluationsSpent(double* x) {
  if (evaluations_ < max_evaluations_) return false;
  status_ = kLimitReached;
  limit_ = Limit::kEvaluations;
  stop_ = Stop::kEvaluations;
  SearchMessage() << "FMM: Too many function evaluations (" << evaluations_ << ")" << std::endl;
  SetPoint(x, current_point_);
  return true;
}

bool FMM::GradientIsSmall() const {
  // Relative gradient: f = 0 makes every non-zero term infinite, and 0/0 terms are ignored.
  double gradient_measure = 0.0;
  for (int i = 0; i < n_; ++i) {
    double term = std::fmax(1.0, Abs(current_point_[i])) * Abs(gradient_[i]) / Abs(current_value_);
    gradient_measure = std::fmax(gradient_measure, term);
  }
  return gradient_tolerance_ >= gradient_measure;
}

bool FMM::StepIsSmall() {
  Vector& difference = relative_lengths_;
  for (int i = 0; i < n_; ++i)
    difference[i] = static_cast<double>(current_point_[i]) - static_cast<double>(previous_point_[i]);
  return step_tolerance_ >= LargestRelative(difference, current_point_);
}

void FMM::StartLineSearch(double* x) {
  SolveFactored(gradient_, step_);
  for (int i = 0; i < n_; ++i) step_[i] = -step_[i];

  status_ = kFunctionWanted;
  line_search_loops_ = 0;
  max_step_taken_ = false;

  long double squares = 0.0L;
  for (int i = 0; i < n_; ++i) squares += step_[i] * step_[i];
  newton_length_ = Sqrt(squares);
  if (newton_length_ > max_step_length_) {
    const long double shrink = max_step_length_ / newton_length_;
    for (int i = 0; i < n_; ++i) step_[i] *= shrink;
    newton_length_ = max_step_length_;
  }

  initial_slope_ = 0.0L;
  for (int i = 0; i < n_; ++i) initial_slope_ += gradient_[i] * step_[i];

  for (int i = 0; i < n_; ++i) relative_lengths_[i] = step_[i];
  min_lambda_ = step_tolerance_ * LargestRelative(relative_lengths_, current_point_);

  lambda_ = 1.0L;
  for (int i = 0; i < n_; ++i) trial_point_[i] = current_point_[i] + step_[i];
  SetPoint(x, trial_point_);
}

void FMM::LineSearchStep(double* x, double f) {
  ++evaluations_;
  if (++line_search_loops_ > max_line_search_loops_) {
    status_ = kFailed;
    stop_ = Stop::kLineSearchLoops;
    SearchMessage() << "FMM: Too many loops in linear search (" << line_search_loops_ << ")" << std::endl;
    SetPoint(x, current_point_);
    return;
  }

  trial_value_ = f;
  // A trial value that is not finite is a failed step, backtracked from as from any worse point (without the test,
  // minus infinity would pass it).
  const bool finite = std::isfinite(f);
  if (finite && trial_value_ <= current_value_ + sufficient_decrease_ * lambda_ * initial_slope_) {
    previous_point_ = current_point_;
    if (lambda_ >= 1.0L && newton_length_ > 0.99 * max_step_length_) max_step_taken_ = true;
    status_ = kGradientWanted;
    return;
  }
  if (lambda_ < min_lambda_) {
    status_ = kFailed;
    stop_ = Stop::kStepTooSmall;
    SearchMessage() << "FMM Linear step size too small (" << static_cast<double>(lambda_) << ")" << std::endl;
    return;
  }

  long double next_lambda;
  if (!finite || (lambda_ != 1.0L && !std::isfinite(previous_trial_value_))) {
    // Nothing to interpolate through: a tenth of the fraction, as the floor below gives.
    next_lambda = 0.1 * lambda_;
  } else if (lambda_ == 1.0L) {
    // Minimum of the quadratic through f_c, the slope and f_t.
    next_lambda = -initial_slope_ / (2.0L * (trial_value_ - current_value_ - initial_slope_));
  } else {
    // Minimum of the cubic through f_c, the slope and the last two trials.
    const long double inverse_difference = 1.0L / (lambda_ - previous_lambda_);
    const long double trial_excess = trial_value_ - current_value_ - lambda_ * initial_slope_;
    const long double previous_excess = previous_trial_value_ - current_value_ - previous_lambda_ * initial_slope_;
    const double lambda_squared = static_cast<double>(lambda_) * static_cast<double>(lambda_);
    const double previous_lambda_squared =
        static_cast<double>(previous_lambda_) * static_cast<double>(previous_lambda_);
    const long double a = inverse_difference *
                          (trial_excess * (1.0 / lambda_squared) + previous_excess * (-1.0 / previous_lambda_squared));
    const long double b = inverse_difference * (-previous_lambda_ * trial_excess / lambda_squared +
                                                lambda_ * previous_excess / previous_lambda_squared);
    const long double discriminant = b * b - 3.0L * a * initial_slope_;
    if (a == 0.0L)
      next_lambda = -initial_slope_ / (2.0L * b);
    else
      next_lambda = (Sqrt(discriminant) - b) / (3.0L * a);
  }

  previous_lambda_ = lambda_;
  previous_trial_value_ = trial_value_;
  // Never less than a tenth of the last fraction; a NaN interpolation gives that tenth.
  lambda_ = std::fmax(static_cast<double>(0.1 * lambda_), static_cast<double>(next_lambda));
  if (EvaluationsSpent(x)) return;
  for (int i = 0; i < n_; ++i) trial_point_[i] = current_point_[i] + lambda_ * step_[i];
  SetPoint(x, trial_point_);
}

void FMM::UpdateFactor() {
  Vector s(n_), y(n_), t(n_), w(n_);
  long double ys = 0.0L;
  double s_squares = 0.0;
  double y_squares = 0.0;
  for (int i = 0; i < n_; ++i) {
    s[i] = current_point_[i] - previous_point_[i];
    y[i] = gradient_[i] - previous_gradient_[i];
    ys += y[i] * s[i];
    s_squares += static_cast<double>(s[i]) * static_cast<double>(s[i]);
    y_squares += static_cast<double>(y[i]) * static_cast<double>(y[i]);
  }
  // Without enough curvature along the step the update would lose positive definiteness.
  if (!(ys >= std::sqrt(epsilon_) * std::sqrt(s_squares) * std::sqrt(y_squares))) return;

  long double tt = 0.0L;
  for (int i = 0; i < n_; ++i) {
    t[i] = 0.0L;
    for (int j = i; j < n_; ++j) t[i] += factor_[j][i] * s[j];
    tt += t[i] * t[i];
  }
  const long double alpha = Sqrt(ys / tt);

  bool worth_updating = false;
  for (int i = 0; i < n_; ++i) {
    long double v = 0.0L;
    for (int k = 0; k <= i; ++k) v += factor_[i][k] * t[k];
    w[i] = y[i] - alpha * v;
    if (Abs(y[i] - v) >= epsilon_ * std::fmax(Abs(gradient_[i]), Abs(previous_gradient_[i]))) worth_updating = true;
  }
  if (!worth_updating) return;
  ++updates_;

  const long double shrink = 1.0L / Sqrt(ys * tt);
  for (int i = 0; i < n_; ++i) t[i] *= shrink;

  // The upper triangle with the diagonal holds L^T, which the QR update turns into R; L is then R^T.
  for (int i = 1; i < n_; ++i) {
    for (int j = 0; j < i; ++j) factor_[j][i] = factor_[i][j];
  }
  QrUpdate(t, w, factor_);
  for (int i = 1; i < n_; ++i) {
    for (int j = 0; j < i; ++j) {
      factor_[i][j] = factor_[j][i];
      // The upper triangle is scratch; cleared so that the factor reads as the lower triangular matrix it is.
      factor_[j][i] = 0.0L;
    }
  }
}

void FMM::QrUpdate(Vector& u, const Vector& v, Matrix& matrix) const {
  for (int i = 0; i + 1 < n_; ++i) matrix[i + 1][i] = 0.0L;

  int k = n_ - 1;
  while (k > 0 && u[k] == 0.0L) --k;

  for (int i = k - 1; i >= 0; --i) {
    ApplyRotation(i, u[i], -u[i + 1], matrix);
    u[i] = (u[i] == 0.0L) ? std::fabs(u[i + 1]) : Sqrt(u[i] * u[i] + u[i + 1] * u[i + 1]);
  }
  for (int j = 0; j < n_; ++j) matrix[0][j] += u[0] * v[j];
  for (int i = 0; i < k; ++i) ApplyRotation(i, matrix[i][i], -matrix[i + 1][i], matrix);
}

void FMM::ApplyRotation(int i, long double a, long double b, Matrix& matrix) const {
  // Row i + 1 must exist.
  if (i + 1 >= n_) return;
  long double c;
  long double s;
  if (a == 0.0L) {
    c = 0.0L;
    s = (b > 0.0L) ? 1.0L : -1.0L;
  } else {
    const long double length = Sqrt(a * a + b * b);
    c = a / length;
    s = b / length;
  }
  for (int j = i; j < n_; ++j) {
    const long double upper = matrix[i][j];
    const long double lower = matrix[i + 1][j];
    matrix[i][j] = c * upper - s * lower;
    matrix[i + 1][j] = s * upper + c * lower;
  }
}

void FMM::SolveFactored(const Vector& right_hand_side, Vector& result) const {
  if (n_ == 0) return;
  Vector forward(n_);
  for (int i = 0; i < n_; ++i) {
    long double sum = right_hand_side[i];
    for (int j = 0; j < i; ++j) sum -= factor_[i][j] * forward[j];
    forward[i] = sum / factor_[i][i];
  }
  for (int i = n_ - 1; i >= 0; --i) {
    long double sum = forward[i];
    for (int j = i + 1; j < n_; ++j) sum -= factor_[j][i] * result[j];
    result[i] = sum / factor_[i][i];
  }
}

void FMM::SetPoint(double* x, const Vector& point) const {
  for (int i = 0; i < n_; ++i) x[i] = static_cast<double>(point[i]);
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
