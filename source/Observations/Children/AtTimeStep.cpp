/*
 * Places an observation inside its time step's mortality block. At build, it checks the proportion
 * through the step, copies it into proportion_, finds the time step by label and subscribes to its
 * block in each observed year. With interpolate_ set, PreExecute sums the seen numbers before the
 * block, and Execute weighs them against the sums after it.
 */
#include "Observations/Children/AtTimeStep.h"

#include <memory>

#include "ObjectsFinder/ObjectsFinder.h"
#include "Observations/Children/Abundance/Abundance.h"
#include "Observations/Children/Biomass/Biomass.h"
#include "Observations/Children/ProportionsAtAge/ProportionsAtAge.h"
#include "TimeSteps/Manager.h"
#include "TimeSteps/TimeStep.h"

namespace korvel {
namespace observations {

template <typename Parent>
AtTimeStep<Parent>::AtTimeStep(utilities::logging::Origin origin) : origin_(origin) {
  parameters_.template Bind<adouble>(
      "time_step_proportion", &time_step_proportion_,
      "How far through the time step's mortality the stock is seen, 0 to 1: 0 before its first mortality process, 1 "
      "after its last (the whole step when it has none), linearly between",
      0.5);
  // With this set, PreExecute sums directly instead of caching the partition, and Execute neither
  // checks nor releases a snapshot.
  this->interpolate_ = true;
}

template <typename Parent>
void AtTimeStep<Parent>::DoBuild() {
  Parent::DoBuild();
  if (time_step_proportion_ < 0.0 || time_step_proportion_ > 1.0) {
    LOG_FATAL_P_FOR(origin_, "time_step_proportion")
        << ": time_step_proportion (" << time_step_proportion_.value() << ") must be between 0.0 and 1.0";
  }
  this->proportion_ = time_step_proportion_;

  std::shared_ptr<TimeStep> time_step = timesteps::Manager::Instance().GetTimeStep(this->time_step_label_);
  if (!time_step) {
    LOG_FATAL_P_FOR(origin_, "time_step")
        << ObjectsFinder::NamesNo("time step", this->time_step_label_, timesteps::Manager::Instance().labels());
  }
  // Subscribing only the observed years keeps the block from calling the observation in a year
  // whose values it lacks.
  for (unsigned year : this->ObservedYears()) time_step->SubscribeToBlock(this->shared_from_this(), year);
}

template class AtTimeStep<Abundance>;
template class AtTimeStep<Biomass>;
template class AtTimeStep<ProportionsAtAge>;

}  // namespace observations
}  // namespace korvel
