// The search's point on its unbounded scale and the values it gives the estimates within their bounds: the sine map
// of each estimate whose bounds differ, with the penalty for straying beyond [-1, 1]; an estimate whose bounds are
// equal sits at its lower bound. The map of a start value's inverse may round away from the start value; where that
// matters, each value at the start point itself can be kept the start value as it was given.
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

  // The point whose values are the start values, each within its bounds, as near as the map's rounding allows.
  void MapStartValues(const std::vector<adouble>& start_values);
  // Whether the map's rounding moves a value of the start point off its start value.
  bool StartRounded() const;
  // From here on the values at the start point are exactly the start values; elsewhere they stay the map's, to the
  // last bit, and their slopes at the start too.
  void KeepStartExact() { start_exact_ = true; }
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
  // For each estimate the start on the search's scale, the sine map's value there, and the start value itself;
  // empty before the start values are mapped.
  std::vector<double> start_scaled_;
  std::vector<double> start_mapped_;
  std::vector<double> start_values_;
  bool start_exact_ = false;
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_BOUNDEDPOINT_H_
