// The search's point on its unbounded scale and the values it gives the estimates within their bounds: the sine map
// of each estimate whose bounds differ, with the penalty for straying beyond [-1, 1]; an estimate whose bounds are
// equal sits at its lower bound.
#ifndef KORVEL_MINIMISERS_CHILDREN_ADOLC_BOUNDEDPOINT_H_
#define KORVEL_MINIMISERS_CHILDREN_ADOLC_BOUNDEDPOINT_H_

#include "Utilities/Types.h"

#include <vector>

namespace korvel {
namespace minimisers {
namespace adolc {

class BoundedPoint {
 public:
  BoundedPoint(const std::vector<adouble>& lower_bounds, const std::vector<adouble>& upper_bounds);

  // The point whose values are the start values, each within its bounds.
  void MapStartValues(const std::vector<adouble>& start_values);
  // Moves the point to x, as plain numbers; the values follow at the next Map.
  void MoveTo(const std::vector<double>& x);
  // Moves the point to x, marking each coordinate as an independent of the tape being recorded, and maps it.
  void MarkIndependents(const std::vector<double>& x);
  // Works out the values and the penalty at the point.
  void Map();

  int size() const { return size_; }
  const std::vector<adouble>& scaled() const { return scaled_; }
  double scaled(int i) const { return scaled_[i].value(); }
  const std::vector<adouble>& values() const { return values_; }
  double value(int i) const { return values_[i].value(); }
  const adouble& penalty() const { return penalty_; }
  bool fixed(int i) const { return fixed_[i]; }
  double lower(int i) const { return lower_[i].value(); }
  double upper(int i) const { return upper_[i].value(); }
  // The bound on side (1 the upper, -1 the lower).
  double bound(int i, int side) const { return side > 0 ? upper(i) : lower(i); }

 private:
  const std::vector<adouble>& lower_;
  const std::vector<adouble>& upper_;
  const int size_;
  std::vector<bool> fixed_;
  std::vector<adouble> scaled_;
  std::vector<adouble> values_;
  adouble penalty_ = 0.0;
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_BOUNDEDPOINT_H_
