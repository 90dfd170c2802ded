// The base of every catchability: the factor q by which abundance and biomass observations scale their expected
// totals.
#ifndef KORVEL_CATCHABILITIES_CATCHABILITY_H_
#define KORVEL_CATCHABILITIES_CATCHABILITY_H_

#include "Utilities/Types.h"

#include "BaseClasses/Object.h"

namespace korvel {

class Catchability : public base::Object {
 public:
  // Binds the label; a catchability block has no type line, since nothing binds "type".
  Catchability();
  ~Catchability() override = default;

  // Populates the parameters, then runs the kind's own checks.
  void Validate();
  // A catchability has nothing to reset; a kind may check at the build what only the estimates tell.
  virtual void Build() {}
  void Reset() {}

  virtual adouble GetQ() const = 0;
  // Refuses a q of 0 or below, whatever set it, once a run (model::StateChecks): where the run's results stand the
  // run ends; at a point a search or a chain tries, the point is refused.
  virtual void RefuseQNotAboveZero() = 0;

 protected:
  virtual void DoValidate() = 0;
};

}  // namespace korvel

#endif  // KORVEL_CATCHABILITIES_CATCHABILITY_H_
