// One profiled value: an estimable of a model object that the profiling run holds at evenly spaced points between
// two bounds while the other estimates are re-estimated.
#ifndef KORVEL_PROFILES_PROFILE_H_
#define KORVEL_PROFILES_PROFILE_H_

#include "Utilities/Types.h"

#include <string>

#include "BaseClasses/Object.h"

namespace korvel {

class Profile : public base::Object {
 public:
  Profile();
  ~Profile() override = default;

  // Checks only that the required keywords are there.
  void Validate() { parameters_.Populate(); }
  // Resolves the profiled value, keeps its value and computes the step; in a profiling run the name must also be
  // the parameter of an estimate.
  void Build();
  // Nothing a model run changes belongs to a profile.
  void Reset() {}

  // Each step assigns to the value in place, so that it keeps its identity in the object that owns it.
  void FirstStep();
  void NextStep();
  void RestoreOriginalValue();

  // The profiled value's name, in canonical form once built; what the estimates are disabled and enabled by.
  const std::string& parameter() const { return parameter_; }
  unsigned steps() const { return steps_; }
  const adouble& step_size() const { return step_size_; }
  // The profiled value itself; null until built.
  const adouble* target() const { return target_; }

 private:
  unsigned steps_ = 0;
  adouble lower_bound_ = 0.0;
  adouble upper_bound_ = 0.0;
  std::string parameter_;
  adouble step_size_ = 0.0;
  // Owned by the object that registered it.
  adouble* target_ = nullptr;
  adouble original_value_ = 0.0;
};

}  // namespace korvel

#endif  // KORVEL_PROFILES_PROFILE_H_
