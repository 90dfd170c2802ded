#include "Observations/Children/TimeStepProportionsAtAge.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace observations {

TimeStepProportionsAtAge::TimeStepProportionsAtAge() {
  parameters_.Bind<adouble>("time_step_proportion", &time_step_proportion_,
                            "Proportion through the time step to analyse the partition from", 0.5);
  interpolate_ = true;
}

void TimeStepProportionsAtAge::DoBuild() {
  ProportionsAtAge::DoBuild();
  if (time_step_proportion_ < 0.0 || time_step_proportion_ > 1.0) {
    LOG_FATAL_P("time_step_proportion") << ": time_step_proportion (" << time_step_proportion_.value()
                                        << ") must be between 0.0 and 1.0";
  }
  proportion_ = time_step_proportion_;
  if (!SubscribeToTimeStepBlock({year_})) {
    LOG_FATAL_P("time_step") << " " << time_step_label_ << " could not be found. Have you defined it?";
  }
}

}  // namespace observations
}  // namespace korvel
