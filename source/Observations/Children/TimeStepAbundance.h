// Abundance observed inside the mortality block of a time step, at a proportion of the way through it.
#ifndef KORVEL_OBSERVATIONS_CHILDREN_TIMESTEPABUNDANCE_H_
#define KORVEL_OBSERVATIONS_CHILDREN_TIMESTEPABUNDANCE_H_

#include "Observations/Children/Abundance/Abundance.h"
#include "Observations/Children/AtTimeStep.h"

namespace korvel {
namespace observations {

class TimeStepAbundance : public AtTimeStep<Abundance> {
 public:
  TimeStepAbundance();
  ~TimeStepAbundance() override = default;
};

}  // namespace observations
}  // namespace korvel

#endif  // KORVEL_OBSERVATIONS_CHILDREN_TIMESTEPABUNDANCE_H_
