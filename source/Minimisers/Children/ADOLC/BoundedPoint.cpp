#include "Minimisers/Children/ADOLC/BoundedPoint.h"

#include "Utilities/Logging/Logging.h"
#include "Utilities/Math/BoundedTransform.h"

namespace korvel {
namespace minimisers {
namespace adolc {

namespace {

// The mapped value, but at the start itself, where it is the start value as given: the inverse map and the map each
// round, and a start of 1 within 0.5 and 10 would come back as 1.0000000000000004, which a check of the model's
// state may refuse where the user's own value stands. Both sides are recorded, so that the tape gives the map's value
// to the last bit everywhere else; at the start the slopes are the map's too. Only the start makes -(away^2) >= 0.
template <typename Real>
Real ExactAtStart(const Real& scaled, const Real& mapped, double start_scaled, double start_mapped, double start) {
  const Real away = scaled - start_scaled;
  const Real at_start = -(away * away);
  const Real exact = start + (mapped - start_mapped);
  Real result;
  condeqassign(result, at_start, exact, mapped);
  return result;
}

}  // namespace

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
  start_scaled_.assign(size_, 0.0);
  start_mapped_.assign(size_, 0.0);
  start_values_.assign(size_, 0.0);
  for (int i = 0; i < size_; ++i) {
    double penalty = 0.0;
    start_scaled_[i] = scaled(i);
    start_mapped_[i] = utilities::math::BoundedTransform(scaled(i), penalty, lower(i), upper(i));
    start_values_[i] = start_values[i].value();
  }
}

bool BoundedPoint::StartRounded() const {
  for (int i = 0; i < static_cast<int>(start_values_.size()); ++i) {
    if (!fixed_[i] && start_mapped_[i] != start_values_[i]) return true;
  }
  return false;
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
    if (!fixed_[i] && start_exact_)
      values_[i] = ExactAtStart<adouble>(scaled_[i], values_[i], start_scaled_[i], start_mapped_[i], start_values_[i]);
  }
}

void BoundedPoint::Map() {
  // Off the tape, in plain numbers: the same values at a small part of the cost of untaped adouble operations, which
  // the search pays at every point it tries.
  double penalty = 0.0;
  for (int i = 0; i < size_; ++i) {
    if (fixed_[i])
      values_[i] = lower_[i];
    else if (!start_exact_)
      values_[i] = utilities::math::BoundedTransform(scaled(i), penalty, lower(i), upper(i));
    else
      values_[i] =
          ExactAtStart<double>(scaled(i), utilities::math::BoundedTransform(scaled(i), penalty, lower(i), upper(i)),
                               start_scaled_[i], start_mapped_[i], start_values_[i]);
  }
  penalty_ = penalty;
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
