// The base of every age-size relationship: mean size and mean weight at age in the running time step.
#ifndef KORVEL_AGESIZES_AGESIZE_H_
#define KORVEL_AGESIZES_AGESIZE_H_

#include "Utilities/Types.h"

#include <vector>

#include "BaseClasses/Object.h"

namespace korvel {

class AgeSize : public base::Object {
 public:
  // Binds the keywords every age size accepts: label, type and time_step_proportions.
  AgeSize();
  ~AgeSize() override = default;

  // Populates the parameters, then runs the type's own checks.
  void Validate();
  // Settles one proportion per time step, then resolves the type's labels.
  void Build();
  void Reset() { DoReset(); }

  // At the running time step; the age is a true age between the model's min_age and max_age.
  virtual adouble mean_size(unsigned year, unsigned age) const = 0;
  virtual adouble mean_weight(unsigned year, unsigned age) const = 0;

 protected:
  virtual void DoValidate() = 0;
  virtual void DoBuild() = 0;
  virtual void DoReset() = 0;

  // The fraction of a year by which the age is advanced during the running time step.
  const adouble& time_step_proportion() const;

  // Curves that do not depend on the year compute the size and weight of every model age in every
  // time step once per build and reset, from the current parameter values; the iteration then
  // only reads them. They supply SizeAt and WeightAt.
  void CacheByTimeStep();
  virtual adouble SizeAt(unsigned age, const adouble& proportion) const;
  virtual adouble WeightAt(unsigned age, const adouble& size) const;
  // False for an age and time step whose value would end the run: it is then computed, and the
  // run ended, only if the iteration asks for it.
  virtual bool CanCache(unsigned, const adouble&) const { return true; }
  // At the running time step; null when the age is not cached.
  const adouble* cached_size(unsigned age) const;
  const adouble* cached_weight(unsigned age) const;

  std::vector<adouble> time_step_proportions_;

 private:
  unsigned cache_min_age_ = 0;
  unsigned cache_ages_ = 0;
  std::vector<std::vector<adouble>> sizes_by_time_step_;
  std::vector<std::vector<adouble>> weights_by_time_step_;
  std::vector<std::vector<char>> cached_by_time_step_;
};

}  // namespace korvel

#endif  // KORVEL_AGESIZES_AGESIZE_H_
