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
// A diagonal entry that is 0 keeps a scale of 1.
struct ScaledHessian {
  std::vector<std::size_t> estimates;
  std::vector<double> scale;
  Matrix matrix;
  // A diagonal entry that is not positive, or any entry that is not finite.
  bool plainly_not_positive = false;
};

ScaledHessian Scale(const Matrix& hessian, const std::vector<std::size_t>& estimates) {
  ScaledHessian scaled;
  scaled.estimates = estimates;
  const std::size_t size = estimates.size();
  scaled.scale.assign(size, 1.0);
  for (std::size_t a = 0; a < size; ++a) {
    const double diagonal = hessian[estimates[a]][estimates[a]];
    if (!(diagonal > 0.0)) scaled.plainly_not_positive = true;
    if (std::isfinite(diagonal) && diagonal != 0.0) scaled.scale[a] = 1.0 / std::sqrt(std::fabs(diagonal));
  }
  scaled.matrix.assign(size, std::vector<double>(size, 0.0));
  for (std::size_t a = 0; a < size; ++a) {
    for (std::size_t b = 0; b < size; ++b) {
      const double entry = hessian[estimates[a]][estimates[b]];
      if (!std::isfinite(entry)) scaled.plainly_not_positive = true;
      scaled.matrix[a][b] = scaled.scale[a] * entry * scaled.scale[b];
    }
  }
  return scaled;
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

// Where the point stands and the bounds it may move within, in estimate units, indexed as the Hessian; null where a
// matrix is judged without them.
struct Room {
  const std::vector<double>* values = nullptr;
  const std::vector<double>* lower = nullptr;
  const std::vector<double>* upper = nullptr;
};

// How far the point may move within the bounds along a direction of unit length on the unit-diagonal scale (one
// weight for each of scaled.estimates), the farther of its two ways.
double Reach(const ScaledHessian& scaled, const std::vector<double>& direction, const Room& room) {
  double forward = std::numeric_limits<double>::infinity();
  double backward = std::numeric_limits<double>::infinity();
  for (std::size_t a = 0; a < scaled.estimates.size(); ++a) {
    const double step = scaled.scale[a] * direction[a];
    if (step == 0.0) continue;
    const std::size_t i = scaled.estimates[a];
    const double to_upper = ((*room.upper)[i] - (*room.values)[i]) / step;
    const double to_lower = ((*room.lower)[i] - (*room.values)[i]) / step;
    forward = std::min(forward, std::max(to_upper, to_lower));
    backward = std::min(backward, -std::min(to_upper, to_lower));
  }
  return std::max(forward, backward);
}

// A curvature is flat when its size is at most kFlatShare of the largest, or when, with the bounds known, the
// objective along its direction changes by at most kMargin all the way to the farther bound: neither the data nor
// a prior determine that direction. The Hessian is exact to rounding, but its entries are sums of terms far larger
// than they are, so a curvature below the square root of the double's precision (1.5e-8) beside the largest one
// holds nothing but rounding, and its sign means nothing. Two estimates that enter the objective only as their
// product leave it flat along a curve, where the curvature along the straight line is no rounding but the slope
// that the search leaves, too small to tell a minimum from a valley floor.
bool IsFlat(double curvature, double largest, const ScaledHessian& scaled, const std::vector<double>& direction,
            const Room& room) {
  if (std::fabs(curvature) <= MinimumCheck::kFlatShare * largest) return true;
  if (room.values == nullptr) return false;
  const double reach = Reach(scaled, direction, room);
  return 0.5 * std::fabs(curvature) * reach * reach <= MinimumCheck::kMargin;
}

// Whether the Hessian over scaled.estimates is positive beyond a flat direction (see IsFlat); factor receives its
// lower-triangular factor. Besides the flattest direction, each estimate alone is asked whether the bounds leave it
// undetermined: one that the objective does not read at all has a curvature of rounding, which the unit diagonal
// makes 1 beside the others.
bool CurvesUp(const ScaledHessian& scaled, const Room& room, Matrix& factor) {
  // A pivot not above kFlatShare fails: with a unit diagonal the largest curvature is at least 1 and the smallest at
  // most every pivot, so such a pivot shows a direction within rounding of flat, whatever its sign.
  if (scaled.plainly_not_positive || !cholesky::Factorise(scaled.matrix, 0.0, MinimumCheck::kFlatShare, factor))
    return false;
  const std::size_t size = scaled.estimates.size();
  if (size == 0) return true;
  if (room.values != nullptr) {
    std::vector<double> alone(size, 0.0);
    for (std::size_t a = 0; a < size; ++a) {
      alone[a] = 1.0;
      if (IsFlat(1.0, 1.0, scaled, alone, room)) return false;
      alone[a] = 0.0;
    }
  }
  const Extremes extremes = ExtremesOf(scaled.matrix, factor);
  return !IsFlat(extremes.smallest, extremes.largest, scaled, extremes.flattest, room);
}

// Every direction whose curvature is not above 0 or is flat, most negative first, with the estimates that make it
// up, and in largest the largest curvature of all.
std::vector<MinimumCheck::Direction> DirectionsNotPositive(const ScaledHessian& scaled, const Room& room,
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
    MinimumCheck::Direction direction{values[k], {}, flat};
    std::size_t heaviest = 0;
    for (std::size_t a = 0; a < size; ++a) {
      if (std::fabs(vectors[a][k]) >= kNamedWeight) direction.weights.push_back({scaled.estimates[a], vectors[a][k]});
      if (std::fabs(vectors[a][k]) > std::fabs(vectors[heaviest][k])) heaviest = a;
    }
    // Spread over many estimates, no weight may reach kNamedWeight; the heaviest still names the direction.
    if (direction.weights.empty()) direction.weights.push_back({scaled.estimates[heaviest], vectors[heaviest][k]});
    SortByWeight(direction);
    return direction;
  };
  std::vector<double> column(size);
  for (std::size_t k : order) {
    for (std::size_t a = 0; a < size; ++a) column[a] = vectors[a][k];
    const bool flat = IsFlat(values[k], largest, scaled, column, room);
    if (values[k] > 0.0 && !flat) continue;
    directions.push_back(direction_of(k, flat));
  }
  // The power iterations that judged the curvature flat may have judged one just beyond the line: the flattest
  // direction is then the one to name, as flat.
  if (directions.empty() && !order.empty()) directions.push_back(direction_of(order[0], true));
  return directions;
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
                                          const std::vector<double>& upper_bounds, const std::vector<bool>& judged) {
  Verdict verdict;
  std::vector<std::size_t> free = Flagged(judged);
  verdict.not_finite = RowsNotFinite(hessian, free);
  if (!verdict.not_finite.empty()) return verdict;

  const Room room{&values, &lower_bounds, &upper_bounds};
  while (!free.empty()) {
    const ScaledHessian scaled = Scale(hessian, free);
    Matrix factor;
    if (!CurvesUp(scaled, room, factor)) {
      verdict.not_positive = DirectionsNotPositive(scaled, room, verdict.largest_curvature);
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
    return verdict;
  }
  return verdict;
}

bool MinimumCheck::PositiveDefinite(const Matrix& hessian, const std::vector<bool>& flagged) {
  Matrix factor;
  return CurvesUp(Scale(hessian, Flagged(flagged)), Room(), factor);
}

std::string MinimumCheck::Fault(const Matrix& matrix, const std::vector<bool>& flagged) {
  const std::vector<std::size_t> estimates = Flagged(flagged);
  if (!RowsNotFinite(matrix, estimates).empty()) return "holds values that are not finite";
  const ScaledHessian scaled = Scale(matrix, estimates);
  Matrix factor;
  if (CurvesUp(scaled, Room(), factor)) return "";
  double largest = 0.0;
  // The directions come most negative first.
  const double smallest = DirectionsNotPositive(scaled, Room(), largest).front().curvature;
  if (!(smallest > 0.0) || scaled.plainly_not_positive) return "is not positive definite";
  std::ostringstream text;
  text.precision(3);
  text << "is numerically singular, condition " << largest / smallest;
  return text.str();
}

}  // namespace minimisers
}  // namespace korvel
