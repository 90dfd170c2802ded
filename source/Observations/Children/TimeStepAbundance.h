// Abundance observed inside the mortality block of a time step, at a proportion of the way through it.
#ifndef KORVEL_OBSERVATIONS_CHILDREN_TIMESTEPABUNDANCE_H_
#define KORVEL_OBSERVATIONS_CHILDREN_TIMESTEPABUNDANCE_H_

#include "Observations/Children/Abundance/Abundance.h"

namespace korvel {
namespace observations {

class TimeStepAbundance : public Abundance {
 public:
  TimeStepAbundance();
  ~TimeStepAbundance() override = default;

 protected:
  // Checks the proportion, hands it to the observation and subscribes to the time step's block in every year.
  void DoBuild() override;

 private:
  adouble time_step_proportion_ = 0.5;
};

}  // namespace observations
}  // namespace korvel

#endif  // KORVEL_OBSERVATIONS_CHILDREN_TIMESTEPABUNDANCE_H_
