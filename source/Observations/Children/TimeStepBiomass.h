// Biomass observed inside the mortality block of a time step, at a proportion of the way through it.
#ifndef KORVEL_OBSERVATIONS_CHILDREN_TIMESTEPBIOMASS_H_
#define KORVEL_OBSERVATIONS_CHILDREN_TIMESTEPBIOMASS_H_

#include "Observations/Children/AtTimeStep.h"
#include "Observations/Children/Biomass/Biomass.h"

namespace korvel {
namespace observations {

class TimeStepBiomass : public AtTimeStep<Biomass> {
 public:
  TimeStepBiomass();
  ~TimeStepBiomass() override = default;
};

}  // namespace observations
}  // namespace korvel

#endif  // KORVEL_OBSERVATIONS_CHILDREN_TIMESTEPBIOMASS_H_
