// An observation taken inside the mortality block of its time step, a proportion of the way through it: the
// snapshot before the block and the partition after it are interpolated. Parent is the kind observed (abundance,
// biomass or proportions at age); the concrete classes only name the pair.
#ifndef KORVEL_OBSERVATIONS_CHILDREN_ATTIMESTEP_H_
#define KORVEL_OBSERVATIONS_CHILDREN_ATTIMESTEP_H_

#include "Utilities/Types.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace observations {

template <typename Parent>
class AtTimeStep : public Parent {
 public:
  ~AtTimeStep() override = default;

 protected:
  // origin is the concrete class's: its errors name that class's file.
  explicit AtTimeStep(utilities::logging::Origin origin);

  // After the parent's build: checks the proportion, hands it to the observation and subscribes to the time step's
  // block in each of the observation's years.
  void DoBuild() override;

 protected:
  using Parent::parameters_;

 private:
  utilities::logging::Origin origin_;
  adouble time_step_proportion_ = 0.5;
};

}  // namespace observations
}  // namespace korvel

#endif  // KORVEL_OBSERVATIONS_CHILDREN_ATTIMESTEP_H_
