// Reads the values of many adoubles for code that only looks at them, a memory load each instead of a call into the
// automatic-differentiation library. The library keeps the value of every live adouble in one array, at the index
// of the adouble's location, and hands out a reference to that slot: one such reference finds the array, and every
// other value is then read from it. A reader holds only while no adouble is created, since a new one may make the
// library move the array.
#ifndef KORVEL_UTILITIES_PASSIVEVALUES_H_
#define KORVEL_UTILITIES_PASSIVEVALUES_H_

#include "Utilities/Types.h"

namespace korvel {
namespace utilities {

class PassiveValues {
 public:
  // Any live adouble finds the array.
  explicit PassiveValues(const adouble& any)
      : store_(&static_cast<const double&>(any) - static_cast<const badouble&>(any).loc()) {}

  // The same as number.value().
  double operator()(const adouble& number) const { return store_[static_cast<const badouble&>(number).loc()]; }

 private:
  const double* store_;
};

}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_PASSIVEVALUES_H_
