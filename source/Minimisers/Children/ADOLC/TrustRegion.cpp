#include "Minimisers/Children/ADOLC/TrustRegion.h"

#include <algorithm>
#include <cmath>

#include "Minimisers/Cholesky.h"

namespace korvel {
namespace minimisers {
namespace adolc {

namespace {

using Matrix = TrustRegion::Matrix;

// A step whose length is within this share of the radius is on its edge.
constexpr double kOnTheEdge = 0.1;
// The shifts tried for one step, at most: each a factorisation of an n by n matrix.
constexpr int kMostShifts = 60;
// A step whose decrease is at least this share of the model's is trusted enough to widen the ball, one that makes
// less than the smaller share narrows it.
constexpr double kGoodShare = 0.75;
constexpr double kPoorShare = 0.25;
// The rank-one update's usual safeguard: skipped where r's is below this share of |r| |s|.
constexpr double kUpdateGuard = 1e-8;
// A decrease no larger than this share of the objective's size is rounding, and no decrease.
constexpr double kRounding = 1e-14;
// The search has stopped gaining where its last n + kGainWindow iterations gained no more than kLeastGain together.
constexpr std::size_t kGainWindow = 10;
constexpr double kLeastGain = 1e-8;

double Norm(const std::vector<double>& v) {
  double sum = 0.0;
  for (double x : v) sum += x * x;
  return std::sqrt(sum);
}

double Dot(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) sum += a[i] * b[i];
  return sum;
}

std::vector<double> Times(const Matrix& m, const std::vector<double>& v) {
  std::vector<double> result(v.size(), 0.0);
  for (std::size_t i = 0; i < v.size(); ++i) result[i] = Dot(m[i], v);
  return result;
}

// The shift that Newton's step on 1/|s(l)| - 1/radius takes from shift, at which B + shift I has the factor and
// the step of that length.
double NewtonShift(const Matrix& factor, const std::vector<double>& step, double length, double shift, double radius) {
  const std::vector<double> z = cholesky::Forward(factor, step);
  const double zz = Dot(z, z);
  return shift + (length * length / zz) * (length - radius) / radius;
}

// The shift of the search's attempt-th iteration while it halves: the first shift halved that many times.
double Halved(double first, int attempt) {
  double shift = first;
  for (int i = 0; i < attempt; ++i) shift = 0.5 * shift;
  return shift;
}

// The attempt at which the shift search, begun at first with no lower bound, stops halving (kMostShifts where it
// never does), found without trying each halving in turn: as the shift falls, B + shift I stays positive definite
// until it is not, its step grows longer, and Newton's step from it on the concave 1/|s(l)| rises, so that the
// search halves at every attempt before that one and at none after (only where Newton's step lands within rounding
// of 0, the shift sought being 0 itself, may the two ends differ, and either is a step the search takes). Where
// the search halves, high receives the last shift it halves and best that shift's step, as trying each in turn leaves
// them; where it stops, positive receives whether B + shift I is positive definite there, and factor its factor where
// it is. guess: where the halving of a step before stopped, 0 for none; receives this one's.
int EndOfTheHalving(const Matrix& curvature, const std::vector<double>& gradient, double radius, double first,
                    double& high, std::vector<double>& best, Matrix& factor, bool& positive, double* guess) {
  // The last attempt known to halve, -1 for none, and the first known not to.
  int halves = -1;
  int stops = kMostShifts;
  Matrix trial;
  std::vector<double> step;
  auto attempt = [&](int at) {
    const double shift = Halved(first, at);
    if (!cholesky::Factorise(curvature, shift, 0.0, trial)) {
      stops = at;
      positive = false;
      return;
    }
    step = cholesky::Solve(trial, gradient);
    for (double& s : step) s = -s;
    const double length = Norm(step);
    // It halves where the step is short of the edge and Newton's step from it, safeguarded within 0 and the shift,
    // falls outside them.
    const bool short_of_the_edge = length <= radius && std::fabs(length - radius) > kOnTheEdge * radius;
    const double next = short_of_the_edge ? NewtonShift(trial, step, length, shift, radius) : 0.0;
    if (!short_of_the_edge || (next > 0.0 && next < shift)) {
      stops = at;
      positive = true;
      std::swap(trial, factor);
      return;
    }
    halves = at;
    std::swap(step, best);
  };
  // Out from the guess by strides that double until an attempt that halves and one that does not bracket the end,
  // then between them.
  int start = 0;
  if (guess != nullptr && *guess > 0.0 && first > 0.0) {
    const double halvings = std::round(std::log2(first / *guess));
    if (std::isfinite(halvings)) start = static_cast<int>(std::min(std::max(halvings, 0.0), kMostShifts - 1.0));
  }
  attempt(start);
  for (int stride = 1; stops == kMostShifts && halves < kMostShifts - 1; stride *= 2)
    attempt(std::min(halves + stride, kMostShifts - 1));
  for (int stride = 1; halves < 0 && stops > 0; stride *= 2) attempt(std::max(stops - stride, 0));
  while (stops - halves > 1) attempt((halves + stops) / 2);
  if (halves >= 0) high = Halved(first, halves);
  if (guess != nullptr && stops < kMostShifts) *guess = Halved(first, stops);
  return stops;
}

// The steepest descent step to the edge of the ball, where no shift gives a better one.
std::vector<double> AlongTheGradient(const std::vector<double>& gradient, double radius) {
  const double length = Norm(gradient);
  std::vector<double> step(gradient.size(), 0.0);
  if (!(length > 0.0)) return step;
  for (std::size_t i = 0; i < step.size(); ++i) step[i] = -radius * gradient[i] / length;
  return step;
}

}  // namespace

TrustRegion::TrustRegion(int parameter_count, int max_evaluations, int max_iterations, const Matrix& curvature)
    : n_(parameter_count),
      max_evaluations_(max_evaluations),
      max_iterations_(max_iterations),
      curvature_(curvature),
      point_(parameter_count, 0.0),
      gradient_(parameter_count, 0.0),
      step_(parameter_count, 0.0) {}

std::vector<double> TrustRegion::Step(const Matrix& curvature, const std::vector<double>& gradient, double radius,
                                      double* halving_end) {
  const std::size_t size = gradient.size();
  Matrix factor;
  // The Newton step where the curvature is positive and the step short enough.
  if (cholesky::Factorise(curvature, 0.0, 0.0, factor)) {
    std::vector<double> step = cholesky::Solve(factor, gradient);
    for (double& s : step) s = -s;
    if (Norm(step) <= radius) return step;
  }
  // Bounds on the shift: B + l I is not positive definite below minus its least diagonal entry, which is no less
  // than its least eigenvalue, and its step is shorter than the radius above |g| / radius plus the largest row sum
  // of |B|, which is no less than its largest eigenvalue's size.
  double lowest = 0.0;
  double widest = 0.0;
  for (std::size_t i = 0; i < size; ++i) {
    double row = 0.0;
    for (std::size_t j = 0; j < size; ++j) row += std::fabs(curvature[i][j]);
    widest = std::max(widest, row);
    lowest = std::max(lowest, -curvature[i][i]);
  }
  double low = lowest;
  double high = Norm(gradient) / radius + widest;
  if (!std::isfinite(high)) return AlongTheGradient(gradient, radius);
  double shift = low > 0.0 ? low : std::min(high, 1e-3 * high);
  std::vector<double> best;
  // With no lower bound the search halves its first shift, 1e8 times too large where the curvature's entries
  // reach 1e20, until Newton's step takes over: the shift where it does is found by bisection among the halvings,
  // and the search goes on from there as it would have.
  int attempt = 0;
  // The attempt at which the halving stopped, and whether B + shift I was positive definite there.
  int halving_stop = -1;
  bool stop_positive = false;
  if (!(low > 0.0)) {
    halving_stop = EndOfTheHalving(curvature, gradient, radius, shift, high, best, factor, stop_positive, halving_end);
    attempt = halving_stop;
    shift = Halved(shift, attempt);
  }
  for (; attempt < kMostShifts; ++attempt) {
    if (!(attempt == halving_stop ? stop_positive : cholesky::Factorise(curvature, shift, 0.0, factor))) {
      low = shift;
      shift = std::max(std::sqrt(std::max(low, 1e-300) * high), low + 0.01 * (high - low));
      continue;
    }
    std::vector<double> step = cholesky::Solve(factor, gradient);
    for (double& s : step) s = -s;
    const double length = Norm(step);
    if (length <= radius) best = step;
    if (std::fabs(length - radius) <= kOnTheEdge * radius) return step;
    if (length > radius)
      low = shift;
    else
      high = shift;
    // Newton's step on 1/|s(l)| - 1/radius, safeguarded within the bounds found.
    double next = NewtonShift(factor, step, length, shift, radius);
    if (!(next > low && next < high)) next = low > 0.0 ? std::sqrt(low * high) : 0.5 * (low + high);
    shift = next;
  }
  if (!best.empty()) return best;
  return AlongTheGradient(gradient, radius);
}

void TrustRegion::Iterate(double* x, double f, const double* g) {
  if (status_ < 0) return;
  if (status_ == FMM::kStart || status_ == FMM::kGradientWanted) {
    if (status_ == FMM::kStart) value_ = f;
    Accept(x, g);
    return;
  }
  // A function value at the trial point: any decrease is taken, and its gradient wanted next.
  trial_value_ = f;
  const double actual = value_ - f;
  const double length = Norm(step_);
  if (std::isfinite(f) && actual > kRounding * (1.0 + std::fabs(value_))) {
    if (actual >= kGoodShare * predicted_ && length >= (1.0 - kOnTheEdge) * radius_)
      radius_ = std::min(kLargestRadius, 2.0 * radius_);
    else if (actual < kPoorShare * predicted_)
      radius_ = 0.5 * length;
    status_ = FMM::kGradientWanted;
    return;
  }
  // A step that failed: the ball shrinks well inside it.
  radius_ = 0.25 * length;
  for (int i = 0; i < n_; ++i) x[i] = point_[i];
  Propose(x);
}

void TrustRegion::BeginAgain(double* x, const Matrix& curvature) {
  curvature_ = curvature;
  radius_ = kFirstRadius;
  // The steps before count for nothing towards its having stopped gaining.
  values_.clear();
  stop_ = FMM::Stop::kNone;
  status_ = FMM::kFunctionWanted;
  for (int i = 0; i < n_; ++i) x[i] = point_[i];
  Propose(x);
}

void TrustRegion::Accept(double* x, const double* g) {
  std::vector<double> new_gradient(g, g + n_);
  if (status_ == FMM::kGradientWanted) {
    // The step just accepted: the model learns its curvature along it.
    std::vector<double> change(n_);
    for (int i = 0; i < n_; ++i) change[i] = new_gradient[i] - gradient_[i];
    Update(step_, change);
    value_ = trial_value_;
  }
  point_.assign(x, x + n_);
  gradient_ = new_gradient;
  ++iterations_;
  values_.push_back(value_);
  const std::size_t window = static_cast<std::size_t>(n_) + kGainWindow;
  if (values_.size() > window) {
    values_.erase(values_.begin());
    // Steps that creep, each a little lower than the last, towards a bound where the map flattens, say.
    if (values_.front() - value_ <= kLeastGain) {
      status_ = FMM::kFailed;
      stop_ = FMM::Stop::kSmallestRegion;
      return;
    }
  }
  if (iterations_ > max_iterations_) {
    status_ = FMM::kLimitReached;
    limit_ = FMM::Limit::kIterations;
    stop_ = FMM::Stop::kIterations;
    return;
  }
  if (!(Norm(gradient_) > 0.0)) {
    status_ = FMM::kConverged;
    stop_ = FMM::Stop::kGradientTest;
    return;
  }
  Propose(x);
}

void TrustRegion::Propose(double* x) {
  if (radius_ < kSmallestRadius) {
    status_ = FMM::kFailed;
    stop_ = FMM::Stop::kSmallestRegion;
    return;
  }
  if (evaluations_ >= max_evaluations_) {
    status_ = FMM::kLimitReached;
    limit_ = FMM::Limit::kEvaluations;
    stop_ = FMM::Stop::kEvaluations;
    return;
  }
  step_ = Step(curvature_, gradient_, radius_, &halving_end_);
  predicted_ = -(Dot(gradient_, step_) + 0.5 * Dot(step_, Times(curvature_, step_)));
  // Where the model's best step lies inside the ball and promises no more than the search has stopped gaining by, as
  // at a smooth minimum the Newton steps soon do, the steps have no more to give. A step that the ball holds to its
  // edge and that promises as little is tried all the same: near a kink the steps that stay on the side the gradient
  // was taken on are short, and gain little each, but gain; where they fail, the ball shrinks to the smallest.
  const bool on_the_edge = Norm(step_) >= (1.0 - kOnTheEdge) * radius_;
  if (!(predicted_ > kLeastGain) && (!on_the_edge || !(predicted_ > 0.0))) {
    status_ = FMM::kFailed;
    stop_ = FMM::Stop::kSmallestRegion;
    return;
  }
  for (int i = 0; i < n_; ++i) x[i] = point_[i] + step_[i];
  ++evaluations_;
  status_ = FMM::kFunctionWanted;
}

void TrustRegion::Update(const std::vector<double>& s, const std::vector<double>& y) {
  std::vector<double> residual = Times(curvature_, s);
  for (int i = 0; i < n_; ++i) residual[i] = y[i] - residual[i];
  const double denominator = Dot(residual, s);
  if (!(std::fabs(denominator) >= kUpdateGuard * Norm(residual) * Norm(s)) || denominator == 0.0) return;
  for (int i = 0; i < n_; ++i) {
    for (int j = 0; j < n_; ++j) curvature_[i][j] += residual[i] * residual[j] / denominator;
  }
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
