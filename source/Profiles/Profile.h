// One profiled value: an estimable of a model object that the profiling run holds at evenly spaced points between
// two bounds while the other estimates are re-estimated.
#ifndef KORVEL_PROFILES_PROFILE_H_
#define KORVEL_PROFILES_PROFILE_H_

#include "Utilities/Types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "BaseClasses/Object.h"

namespace korvel {

class Estimate;

class Profile : public base::Object {
 public:
  Profile();
  ~Profile() override = default;

  // The most points between the bounds: far more than a profile needs, and few enough that a mistyped count ends
  // at its line instead of in searches that never end.
  static constexpr unsigned kMaxSteps = 1000;

  // Checks that the required keywords are there and that the steps are within kMaxSteps.
  void Validate();
  // Resolves the profiled value (a single value, or one element of a list or map), finds the estimate of that
  // value, if it has one, whose bounds the profile's must lie within, and keeps the value.
  void Build();
  // Nothing a model run changes belongs to a profile.
  void Reset() {}

  // Each point assigns to the value in place, so that it keeps its identity in the object that owns it.
  // Point k of 0 to steps + 1 is (1 - t) lower_bound + t upper_bound with t = k / (steps + 1), worked out from k so
  // that no rounding builds up from point to point, and the last is upper_bound itself; no part of it overflows
  // where the bounds lie far apart, as their difference would. A point that the value's block refuses ends the run
  // at its line (lower_bound, upper_bound or, between them, steps).
  void MoveToPoint(std::uint64_t k);
  // The points of the profile: steps + 2, the bounds and the steps between them.
  std::uint64_t points() const { return std::uint64_t(steps_) + 2; }
  void RestoreOriginalValue();
  // Point k where the profile now stands, for a message: "point 5 of 5 of the profile h, with
  // process[recruitment].steepness held at 1".
  std::string PointText(std::uint64_t k) const;

  // The profiled value's name, in canonical form once built.
  const std::string& parameter() const { return parameter_; }
  // The estimate of the profiled value, which the profiling run switches off while it holds the value; empty for a
  // value that is not estimated.
  const std::shared_ptr<Estimate>& estimate() const { return estimate_; }
  unsigned steps() const { return steps_; }
  // The profiled value itself; null until built.
  const adouble* target() const { return target_; }

 private:
  using Bounds = std::array<std::pair<const char*, double>, 2>;
  // Each rule between values that reads the profiled value can hold with it at either bound, every other estimate
  // anywhere within its bounds. A rule's sum is linear in the value, so a rule that holds within a range can then
  // hold at every point between; one that refuses a single sum (a sum of 0) can still meet it between the bounds.
  void RefuseBoundsThatBreakARule(const base::Object& owner, const Bounds& bounds);

  unsigned steps_ = 0;
  adouble lower_bound_ = 0.0;
  adouble upper_bound_ = 0.0;
  std::string parameter_;
  // Owned by the object that registered it.
  adouble* target_ = nullptr;
  std::shared_ptr<Estimate> estimate_;
  // The values the profiled value's object accepts.
  base::Range range_;
  adouble original_value_ = 0.0;
};

}  // namespace korvel

#endif  // KORVEL_PROFILES_PROFILE_H_
