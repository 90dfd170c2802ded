/*
 * Gives an index or proportions observation the keywords and build checks it needs to be taken
 * around one process. The constructor binds the process label and the share of its change that is
 * seen, and turns interpolation off. At build, the parent builds first, then the share is checked
 * and copied into proportion_. The named process must exist and run in the observation's time
 * step, and the observation subscribes to it in each observed year. The three explicit
 * instantiations at the end are the only pairs other files can link against, since the members are
 * defined only here.
 */
#include "Observations/Children/AroundProcess.h"

#include <memory>

#include "ObjectsFinder/ObjectsFinder.h"
#include "Observations/Children/Abundance/Abundance.h"
#include "Observations/Children/Biomass/Biomass.h"
#include "Observations/Children/ProportionsAtAge/ProportionsAtAge.h"
#include "Processes/Manager.h"
#include "Processes/Process.h"
#include "TimeSteps/Manager.h"

namespace korvel {
namespace observations {

template <typename Parent>
AroundProcess<Parent>::AroundProcess(utilities::logging::Origin origin) : origin_(origin) {
  parameters_.template Bind<std::string>("process", &process_label_,
                                         "The label of the process whose change to the numbers at age is observed (a "
                                         "fishery's catch, say); it must run in time_step");
  parameters_.template Bind<adouble>(
      "process_proportion", &process_proportion_,
      "The share (0 to 1) of the process's change that is seen: 1 for the whole of a catch", 0.5);
  // The observation sees the size of the process's change, not a point between two states.
  this->interpolate_ = false;
}

template <typename Parent>
void AroundProcess<Parent>::DoBuild() {
  Parent::DoBuild();
  if (process_proportion_ < 0.0 || process_proportion_ > 1.0) {
    LOG_FATAL_P_FOR(origin_, "process_proportion")
        << ": process_proportion (" << process_proportion_.value() << ") must be between 0.0 and 1.0";
  }
  // For the index kinds, Execute multiplies the summed change by proportion_ when interpolate_ is
  // false: a catch of 200 fish seen with 0.5 counts as 100.
  this->proportion_ = process_proportion_;

  std::shared_ptr<Process> process = processes::Manager::Instance().GetProcess(process_label_);
  if (!process)
    LOG_FATAL_P_FOR(origin_, "process") << ObjectsFinder::NamesNo("process", process_label_,
                                                                  processes::Manager::Instance().labels());
  // The process calls the observation only from the time step it names, so in a step that does not run the process
  // the observation would never be made.
  const timesteps::Manager& time_steps = timesteps::Manager::Instance();
  bool runs_there = false;
  // A process may run in several time steps, and any one of them matching suffices: with steps
  // labelled summer and winter running the process, time_step winter passes.
  for (unsigned index : time_steps.GetTimeStepIndexesForProcess(process_label_))
    runs_there = runs_there || time_steps.ordered_time_steps()[index]->label() == this->time_step_label_;
  if (!runs_there) {
    LOG_FATAL_P_FOR(origin_, "time_step") << " " << this->time_step_label_ << ": the process " << process_label_
                                          << " does not run in this time step of the model";
  }
  // One subscription per observed year, so the process calls the observation only in the years it
  // holds values for.
  for (unsigned year : this->ObservedYears())
    process->Subscribe(year, this->time_step_label_, this->shared_from_this());
}

template class AroundProcess<Abundance>;
template class AroundProcess<Biomass>;
template class AroundProcess<ProportionsAtAge>;

}  // namespace observations
}  // namespace korvel
