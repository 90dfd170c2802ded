#include "Observations/Children/TimeStepBiomass.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace observations {

TimeStepBiomass::TimeStepBiomass() {
  parameters_.Bind<adouble>("time_step_proportion", &time_step_proportion_,
                            "Proportion through the time step to analyse the partition from", 0.5);
  interpolate_ = true;
}

void TimeStepBiomass::DoBuild() {
  Biomass::DoBuild();
  if (time_step_proportion_ < 0.0 || time_step_proportion_ > 1.0) {
    LOG_FATAL_P("time_step_proportion") << ": time_step_proportion (" << time_step_proportion_.value()
                                        << ") must be between 0.0 and 1.0";
  }
  proportion_ = time_step_proportion_;
  if (!SubscribeToTimeStepBlock(years_)) {
    LOG_FATAL_P("time_step") << " " << time_step_label_ << " could not be found. Have you defined it?";
  }
}

}  // namespace observations
}  // namespace korvel
