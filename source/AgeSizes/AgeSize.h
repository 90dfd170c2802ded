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
  // A value the age size holds, so that the iteration multiplies by it without a copy on the tape. The reference
  // stays valid until a weight of another year or time step is asked for, or the model resets.
  virtual const adouble& mean_weight(unsigned year, unsigned age) const = 0;
  // The mean weights of every model age, the youngest (the model's min_age) first, at the running time step of the
  // year: what mean_weight hands out, in one place, so that a loop over a category's ages asks once. Valid as long
  // as those references are.
  virtual const adouble* mean_weights(unsigned year) const;

 protected:
  // The cv and distribution keywords of the age sizes that allow for the spread of sizes about their mean.
  static constexpr const char* kCvDescription =
      "The coefficient of variation of the size at age, 0 or more: with distribution normal or lognormal, a basic size "
      "weight multiplies the weight of the mean size by (1 + cv^2)^(b (b - 1) / 2), so that it is the mean weight of "
      "sizes spread about that mean; 0 leaves it unchanged";
  static constexpr const char* kDistributionDescription =
      "How the sizes at age spread about their mean: normal or lognormal make the mean weight allow for the spread "
      "that cv gives; any other text (none, say) ignores it";

  virtual void DoValidate() = 0;
  virtual void DoBuild() = 0;
  virtual void DoReset() = 0;

  // The fraction of a year by which the age is advanced during the running time step.
  const adouble& time_step_proportion() const;

  std::vector<adouble> time_step_proportions_;

 private:
  // The weights gathered from mean_weight, for a type that holds none of its own in one place.
  mutable std::vector<adouble> gathered_weights_;
};

}  // namespace korvel

#endif  // KORVEL_AGESIZES_AGESIZE_H_
