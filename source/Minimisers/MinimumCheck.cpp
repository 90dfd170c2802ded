#include "Minimisers/MinimumCheck.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <utility>

#include "Minimisers/Cholesky.h"
#include "Minimisers/Spectrum.h"

namespace korvel {
namespace minimisers {

namespace {

using Matrix = MinimumCheck::Matrix;

// Power iterations that estimate the largest curvature and the smallest of a factorised Hessian, each ended once
// its estimate changes by less than kSpectrumTolerance of itself: the decisions they serve need few digits.
constexpr int kMaxPowerIterations = 200;
constexpr double kSpectrumTolerance = 1e-6;
// A direction names the estimates whose weight in it is at least this; the weights of a direction square to 1.
constexpr double kNamedWeight = 0.25;

// The Hessian over some of the estimates, scaled to a unit diagonal: S = D H D with D = diag(1 / sqrt(|H_ii|)).
// A diagonal entry that is 0 keeps a scale of 1, and the row and column of an estimate flagged in unread are 0.
struct ScaledHessian {
  std::vector<std::size_t> estimates;
  std::vector<double> scale;
  Matrix matrix;
  // A diagonal entry that is not positive, or any entry that is not finite.
  bool plainly_not_positive = false;
};

ScaledHessian Scale(const Matrix& hessian, const std::vector<std::size_t>& estimates,
                    const std::vector<bool>* unread = nullptr) {
  ScaledHessian scaled;
  scaled.estimates = estimates;
  const std::size_t size = estimates.size();
  scaled.scale.assign(size, 1.0);
  std::vector<bool> zero(size, false);
  for (std::size_t a = 0; a < size; ++a) {
    const double diagonal = hessian[estimates[a]][estimates[a]];
    zero[a] = unread != nullptr && (*unread)[estimates[a]];
    if (!(diagonal > 0.0) || zero[a]) scaled.plainly_not_positive = true;
    if (std::isfinite(diagonal) && diagonal != 0.0 && !zero[a]) scaled.scale[a] = 1.0 / std::sqrt(std::fabs(diagonal));
  }
  scaled.matrix.assign(size, std::vector<double>(size, 0.0));
  for (std::size_t a = 0; a < size; ++a) {
    for (std::size_t b = 0; b < size; ++b) {
      const double entry = hessian[estimates[a]][estimates[b]];
      if (!std::isfinite(entry)) scaled.plainly_not_positive = true;
      if (!zero[a] && !zero[b]) scaled.matrix[a][b] = scaled.scale[a] * entry * scaled.scale[b];
    }
  }
  return scaled;
}

// The estimates whose own curvature predicts a change of the objective across the whole of their bounds,
// 1/2 |H_ii| (upper - lower)^2, of at most kFlatShare of the objective's size (at least 1): the objective does not
// read them, and their rows of the Hessian hold rounding alone, which the unit diagonal would make 1 beside the
// others. The measure is the objective's own, whatever the estimate's units.
std::vector<bool> Unread(const Matrix& hessian, const std::vector<double>& lower_bounds,
                         const std::vector<double>& upper_bounds, double objective) {
  const double rounding = MinimumCheck::kFlatShare * std::max(1.0, std::fabs(objective));
  std::vector<bool> unread(hessian.size(), false);
  for (std::size_t i = 0; i < hessian.size(); ++i) {
    const double width = upper_bounds[i] - lower_bounds[i];
    unread[i] = 0.5 * std::fabs(hessian[i][i]) * width * width <= rounding;
  }
  return unread;
}

// Scales x to unit length and returns the length it had.
double Normalise(std::vector<double>& x) {
  double length = 0.0;
  for (double entry : x) length += entry * entry;
  length = std::sqrt(length);
  if (length > 0.0) {
    for (double& entry : x) entry /= length;
  }
  return length;
}

// The largest eigenvalue of a positive definite matrix by power iteration, apply(x) multiplying x by it, and its
// eigenvector in x. The start has a share in every direction: equal entries can be orthogonal to the one sought,
// as (1, -1) is where two estimates enter only as their product.
template <typename Apply>
double LargestEigenvalue(std::size_t size, Apply apply, std::vector<double>& x) {
  x.resize(size);
  for (std::size_t i = 0; i < size; ++i) x[i] = 1.0 + 0.5 * std::sin(1.0 + 2.3 * static_cast<double>(i));
  Normalise(x);
  double estimate = 0.0;
  for (int iteration = 0; iteration < kMaxPowerIterations; ++iteration) {
    x = apply(x);
    const double next = Normalise(x);
    const bool settled = std::fabs(next - estimate) <= kSpectrumTolerance * next;
    estimate = next;
    if (settled || !(next > 0.0)) break;
  }
  return estimate;
}

// The largest and the smallest curvature of the factorised unit-diagonal Hessian s = L L', with the direction of the
// smallest: its pivots can all stand well above that curvature, as where two estimates enter the objective only
// together. The smallest is the inverse of the largest eigenvalue of s^-1.
struct Extremes {
  double largest = 0.0;
  double smallest = 0.0;
  std::vector<double> flattest;
};

Extremes ExtremesOf(const Matrix& s, const Matrix& factor) {
  Extremes extremes;
  const std::size_t size = s.size();
  if (size == 0) return extremes;
  std::vector<double> x;
  extremes.largest = LargestEigenvalue(
      size,
      [&s, size](const std::vector<double>& v) {
        std::vector<double> product(size, 0.0);
        for (std::size_t i = 0; i < size; ++i) {
          for (std::size_t j = 0; j < size; ++j) product[i] += s[i][j] * v[j];
        }
        return product;
      },
      x);
  extremes.smallest = 1.0 / LargestEigenvalue(
                                size, [&factor](const std::vector<double>& v) { return cholesky::Solve(factor, v); },
                                extremes.flattest);
  return extremes;
}

// The estimates of a direction, largest weight first, ties in their order.
void SortByWeight(MinimumCheck::Direction& direction) {
  std::stable_sort(direction.weights.begin(), direction.weights.end(),
                   [](const std::pair<std::size_t, double>& x, const std::pair<std::size_t, double>& y) {
                     return std::fabs(x.second) > std::fabs(y.second);
                   });
}

// A curvature is flat when its size is at most kFlatShare of the largest: neither the data nor a prior curve the
// objective along its direction. The Hessian is exact to rounding, but its entries are sums of terms far larger than
// they are, so a curvature below the square root of the double's precision (1.5e-8) beside the largest one holds
// nothing but rounding, and its sign means nothing. A curvature above that is curvature, however little the
// objective changes along it within the bounds: that says how closely the data and the priors fix the estimates,
// not whether the point is a minimum.
bool IsFlat(double curvature, double largest) { return std::fabs(curvature) <= MinimumCheck::kFlatShare * largest; }

// Whether the Hessian over scaled.estimates is positive beyond a flat direction (see IsFlat); factor receives its
// lower-triangular factor.
bool CurvesUp(const ScaledHessian& scaled, Matrix& factor) {
  // A pivot not above kFlatShare fails: with a unit diagonal the largest curvature is at least 1 and the smallest at
  // most every pivot, so such a pivot shows a direction within rounding of flat, whatever its sign.
  if (scaled.plainly_not_positive || !cholesky::Factorise(scaled.matrix, 0.0, MinimumCheck::kFlatShare, factor))
    return false;
  if (scaled.estimates.empty()) return true;
  const Extremes extremes = ExtremesOf(scaled.matrix, factor);
  return !IsFlat(extremes.smallest, extremes.largest);
}

// Every direction whose curvature is not above 0 or is flat, most negative first, with the estimates that make it
// up, and in largest the largest curvature of all. hessian_size is the size of the whole Hessian, which the
// directions' components are indexed as.
std::vector<MinimumCheck::Direction> DirectionsNotPositive(const ScaledHessian& scaled, std::size_t hessian_size,
                                                           double& largest) {
  std::vector<MinimumCheck::Direction> directions;
  const std::size_t size = scaled.estimates.size();
  std::vector<double> values;
  Matrix vectors;
  spectrum::Decompose(scaled.matrix, values, vectors);
  largest = 0.0;
  for (double value : values) largest = std::max(largest, std::fabs(value));
  std::vector<std::size_t> order(size);
  for (std::size_t i = 0; i < size; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&values](std::size_t x, std::size_t y) { return values[x] < values[y]; });
  auto direction_of = [&](std::size_t k, bool flat) {
    MinimumCheck::Direction direction{values[k], {}, flat, std::vector<double>(hessian_size, 0.0)};
    std::size_t heaviest = 0;
    for (std::size_t a = 0; a < size; ++a) {
      direction.components[scaled.estimates[a]] = vectors[a][k];
      if (std::fabs(vectors[a][k]) >= kNamedWeight) direction.weights.push_back({scaled.estimates[a], vectors[a][k]});
      if (std::fabs(vectors[a][k]) > std::fabs(vectors[heaviest][k])) heaviest = a;
    }
    // Spread over many estimates, no weight may reach kNamedWeight; the heaviest still names the direction.
    if (direction.weights.empty()) direction.weights.push_back({scaled.estimates[heaviest], vectors[heaviest][k]});
    SortByWeight(direction);
    return direction;
  };
  for (std::size_t k : order) {
    const bool flat = IsFlat(values[k], largest);
    if (values[k] > 0.0 && !flat) continue;
    directions.push_back(direction_of(k, flat));
  }
  // The power iterations that judged the curvature flat may have judged one just beyond the line: the flattest
  // direction is then the one to name, as flat.
  if (directions.empty() && !order.empty()) directions.push_back(direction_of(order[0], true));
  return directions;
}

// The estimates that, alone, move the objective by at most kMargin between the point and the farther bound, as the
// curvature predicts: 1/2 H_ii d^2.
std::vector<MinimumCheck::Loose> LooseEstimates(const Matrix& hessian, const std::vector<std::size_t>& estimates,
                                                const std::vector<double>& values,
                                                const std::vector<double>& lower_bounds,
                                                const std::vector<double>& upper_bounds) {
  std::vector<MinimumCheck::Loose> loose;
  for (std::size_t i : estimates) {
    const double farther = std::max(upper_bounds[i] - values[i], values[i] - lower_bounds[i]);
    const double change = 0.5 * hessian[i][i] * farther * farther;
    if (change <= MinimumCheck::kMargin) loose.push_back({i, change});
  }
  return loose;
}

// The estimates among those given whose rows of the Hessian hold an entry that is not finite.
std::vector<std::size_t> RowsNotFinite(const Matrix& hessian, const std::vector<std::size_t>& estimates) {
  std::vector<std::size_t> rows;
  for (std::size_t i : estimates) {
    bool finite = true;
    for (std::size_t j : estimates) finite = finite && std::isfinite(hessian[i][j]);
    if (!finite) rows.push_back(i);
  }
  return rows;
}

// The gradient on the scale of the unit-diagonal Hessian, largest first.
std::vector<MinimumCheck::Slope> Steepest(const ScaledHessian& scaled, const std::vector<double>& gradient) {
  std::vector<MinimumCheck::Slope> slopes;
  for (std::size_t a = 0; a < scaled.estimates.size(); ++a)
    slopes.push_back({scaled.estimates[a], scaled.scale[a] * gradient[scaled.estimates[a]]});
  std::stable_sort(slopes.begin(), slopes.end(), [](const MinimumCheck::Slope& x, const MinimumCheck::Slope& y) {
    return std::fabs(x.gradient) > std::fabs(y.gradient);
  });
  return slopes;
}

// The first bound the Newton step meets, as the index among the free estimates (their count when it meets none)
// and the fraction of the step taken before it.
std::pair<std::size_t, double> FirstBoundMet(const std::vector<std::size_t>& free, const std::vector<double>& step,
                                             const std::vector<double>& values, const std::vector<double>& lower_bounds,
                                             const std::vector<double>& upper_bounds) {
  double first_fraction = 1.0;
  std::size_t first = free.size();
  for (std::size_t a = 0; a < free.size(); ++a) {
    const std::size_t i = free[a];
    const double target = values[i] + step[a];
    double fraction = 1.0;
    if (target > upper_bounds[i]) fraction = (upper_bounds[i] - values[i]) / step[a];
    if (target < lower_bounds[i]) fraction = (lower_bounds[i] - values[i]) / step[a];
    if (fraction < first_fraction) {
      first_fraction = fraction;
      first = a;
    }
  }
  return {first, first_fraction};
}

std::vector<std::size_t> Flagged(const std::vector<bool>& flagged) {
  std::vector<std::size_t> estimates;
  for (std::size_t i = 0; i < flagged.size(); ++i) {
    if (flagged[i]) estimates.push_back(i);
  }
  return estimates;
}

}  // namespace

bool MinimumCheck::Verdict::Passed() const {
  return not_finite.empty() && not_positive.empty() && FurtherDecrease() <= kMargin;
}

double MinimumCheck::Verdict::FurtherDecrease() const {
  double decrease = predicted_decrease;
  for (const HeldByBound& held : held_by_bound) decrease += held.decrease_to_bound;
  return decrease;
}

MinimumCheck::Verdict MinimumCheck::Judge(const Matrix& hessian, const std::vector<double>& gradient,
                                          const std::vector<double>& values, const std::vector<double>& lower_bounds,
                                          const std::vector<double>& upper_bounds, const std::vector<bool>& judged,
                                          double objective) {
  Verdict verdict;
  std::vector<std::size_t> free = Flagged(judged);
  verdict.not_finite = RowsNotFinite(hessian, free);
  if (!verdict.not_finite.empty()) return verdict;

  const std::vector<std::size_t> judged_estimates = free;
  const std::vector<bool> unread = Unread(hessian, lower_bounds, upper_bounds, objective);
  while (!free.empty()) {
    const ScaledHessian scaled = Scale(hessian, free, &unread);
    Matrix factor;
    if (!CurvesUp(scaled, factor)) {
      verdict.not_positive = DirectionsNotPositive(scaled, hessian.size(), verdict.largest_curvature);
      verdict.steepest = Steepest(scaled, gradient);
      return verdict;
    }
    // The Newton step -H^-1 g, through the unit-diagonal matrix: H^-1 = D S^-1 D. Along it the quadratic falls by
    // 1/2 g' H^-1 g, and by that times t (2 - t) over the share t of the step.
    const std::size_t size = free.size();
    std::vector<double> scaled_gradient(size);
    for (std::size_t a = 0; a < size; ++a) scaled_gradient[a] = scaled.scale[a] * gradient[free[a]];
    const std::vector<double> solution = cholesky::Solve(factor, scaled_gradient);
    std::vector<double> step(size);
    double decrease = 0.0;
    for (std::size_t a = 0; a < size; ++a) {
      step[a] = -scaled.scale[a] * solution[a];
      decrease += 0.5 * scaled_gradient[a] * solution[a];
    }

    const std::pair<std::size_t, double> first = FirstBoundMet(free, step, values, lower_bounds, upper_bounds);
    if (first.first < size) {
      const std::size_t i = free[first.first];
      const double target = values[i] + step[first.first];
      verdict.held_by_bound.push_back(
          {i, target > upper_bounds[i] ? 1 : -1, target, decrease, decrease * first.second * (2.0 - first.second)});
      free.erase(free.begin() + static_cast<std::ptrdiff_t>(first.first));
      continue;
    }

    for (std::size_t a = 0; a < size; ++a) verdict.shares.push_back({free[a], 0.5 * scaled_gradient[a] * solution[a]});
    verdict.predicted_decrease = decrease;
    std::sort(verdict.shares.begin(), verdict.shares.end(),
              [](const Share& x, const Share& y) { return x.decrease > y.decrease; });
    verdict.loose = LooseEstimates(hessian, judged_estimates, values, lower_bounds, upper_bounds);
    const Extremes extremes = ExtremesOf(scaled.matrix, factor);
    verdict.largest_curvature = extremes.largest;
    verdict.steepest = Steepest(scaled, gradient);
    verdict.flattest = {extremes.smallest, {}, false, std::vector<double>(hessian.size(), 0.0)};
    verdict.newton_step.assign(hessian.size(), 0.0);
    std::size_t heaviest = 0;
    for (std::size_t a = 0; a < size; ++a) {
      const double weight = extremes.flattest[a];
      verdict.flattest.components[free[a]] = weight;
      if (std::fabs(weight) >= kNamedWeight) verdict.flattest.weights.push_back({free[a], weight});
      if (std::fabs(weight) > std::fabs(extremes.flattest[heaviest])) heaviest = a;
      verdict.newton_step[free[a]] = step[a];
    }
    // Spread over many estimates, no weight may reach kNamedWeight; the heaviest still names the direction.
    if (verdict.flattest.weights.empty())
      verdict.flattest.weights.push_back({free[heaviest], extremes.flattest[heaviest]});
    SortByWeight(verdict.flattest);
    return verdict;
  }
  return verdict;
}

void MinimumCheck::FlatWhereTheStepLeads(Verdict& verdict, const Direction& flat) {
  Direction direction = flat;
  direction.flat = true;
  direction.flat_past_the_step = true;
  verdict.not_positive = {direction};
  verdict.predicted_decrease = 0.0;
  verdict.shares.clear();
  verdict.loose.clear();
}

std::vector<double> MinimumCheck::Following(const Matrix& hessian, const std::vector<bool>& flagged,
                                            std::size_t estimate) {
  std::vector<bool> others = flagged;
  others[estimate] = false;
  const std::vector<std::size_t> free = Flagged(others);
  if (!RowsNotFinite(hessian, free).empty() || !std::isfinite(hessian[estimate][estimate])) return {};
  const ScaledHessian scaled = Scale(hessian, free);
  Matrix factor;
  if (!CurvesUp(scaled, factor)) return {};
  // H_FF^-1 = D S^-1 D, so -H_FF^-1 H_Fi = -D S^-1 (D H_Fi).
  std::vector<double> coupling(free.size());
  for (std::size_t a = 0; a < free.size(); ++a) {
    coupling[a] = scaled.scale[a] * hessian[free[a]][estimate];
    if (!std::isfinite(coupling[a])) return {};
  }
  const std::vector<double> solution = cholesky::Solve(factor, coupling);
  std::vector<double> direction(hessian.size(), 0.0);
  direction[estimate] = 1.0;
  for (std::size_t a = 0; a < free.size(); ++a) direction[free[a]] = -scaled.scale[a] * solution[a];
  return direction;
}

bool MinimumCheck::PositiveDefinite(const Matrix& hessian, const std::vector<bool>& flagged) {
  Matrix factor;
  return CurvesUp(Scale(hessian, Flagged(flagged)), factor);
}

std::string MinimumCheck::Fault(const Matrix& matrix, const std::vector<bool>& flagged) {
  const std::vector<std::size_t> estimates = Flagged(flagged);
  if (!RowsNotFinite(matrix, estimates).empty()) return "holds values that are not finite";
  const ScaledHessian scaled = Scale(matrix, estimates);
  Matrix factor;
  if (CurvesUp(scaled, factor)) return "";
  double largest = 0.0;
  // The directions come most negative first.
  const double smallest = DirectionsNotPositive(scaled, matrix.size(), largest).front().curvature;
  if (!(smallest > 0.0) || scaled.plainly_not_positive) return "is not positive definite";
  std::ostringstream text;
  text.precision(3);
  text << "is numerically singular, condition " << largest / smallest;
  return text.str();
}

}  // namespace minimisers
}  // namespace korvel
