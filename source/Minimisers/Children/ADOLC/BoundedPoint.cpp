#include "Minimisers/Children/ADOLC/BoundedPoint.h"

#include "Utilities/Logging/Logging.h"
#include "Utilities/Math/BoundedTransform.h"

namespace korvel {
namespace minimisers {
namespace adolc {

BoundedPoint::BoundedPoint(const std::vector<adouble>& lower_bounds, const std::vector<adouble>& upper_bounds)
    : lower_(lower_bounds),
      upper_(upper_bounds),
      size_(static_cast<int>(lower_bounds.size())),
      fixed_(size_),
      scaled_(size_),
      values_(size_) {
  for (int i = 0; i < size_; ++i) fixed_[i] = utilities::math::FixedByBounds(lower(i), upper(i));
}

void BoundedPoint::MapStartValues(const std::vector<adouble>& start_values) {
  for (int i = 0; i < size_; ++i) {
    if ((start_values[i] - lower_[i]).value() < 0.0) LOG_CODE_ERROR() << "start_values[i] < lower_bounds[i]";
    if ((start_values[i] - upper_[i]).value() > 0.0) LOG_CODE_ERROR() << "start_values[i] > upper_bounds[i]";
    scaled_[i] = utilities::math::InverseBoundedTransform(start_values[i], lower_[i], upper_[i]);
  }
}

void BoundedPoint::MoveTo(const std::vector<double>& x) {
  for (int i = 0; i < size_; ++i) scaled_[i] = x[i];
}

void BoundedPoint::MarkIndependents(const std::vector<double>& x) {
  for (int i = 0; i < size_; ++i) scaled_[i] <<= x[i];
  penalty_ = 0.0;
  for (int i = 0; i < size_; ++i) {
    if (fixed_[i])
      values_[i] = lower_[i];
    else
      values_[i] = utilities::math::BoundedTransform(scaled_[i], penalty_, lower_[i], upper_[i]);
  }
}

void BoundedPoint::Map() {
  // Off the tape, in plain numbers: the same values at a small part of the cost of untaped adouble operations, which
  // the search pays at every point it tries.
  double penalty = 0.0;
  for (int i = 0; i < size_; ++i) {
    if (fixed_[i])
      values_[i] = lower_[i];
    else
      values_[i] = utilities::math::BoundedTransform(scaled(i), penalty, lower(i), upper(i));
  }
  penalty_ = penalty;
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
