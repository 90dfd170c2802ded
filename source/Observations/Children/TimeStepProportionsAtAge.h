// Proportions at age observed inside the mortality block of a time step, at a proportion of the way through it.
#ifndef KORVEL_OBSERVATIONS_CHILDREN_TIMESTEPPROPORTIONSATAGE_H_
#define KORVEL_OBSERVATIONS_CHILDREN_TIMESTEPPROPORTIONSATAGE_H_

#include "Observations/Children/AtTimeStep.h"
#include "Observations/Children/ProportionsAtAge/ProportionsAtAge.h"

namespace korvel {
namespace observations {

class TimeStepProportionsAtAge : public AtTimeStep<ProportionsAtAge> {
 public:
  TimeStepProportionsAtAge();
  ~TimeStepProportionsAtAge() override = default;
};

}  // namespace observations
}  // namespace korvel

#endif  // KORVEL_OBSERVATIONS_CHILDREN_TIMESTEPPROPORTIONSATAGE_H_
