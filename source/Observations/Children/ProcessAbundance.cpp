#include "Observations/Children/ProcessAbundance.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace observations {

ProcessAbundance::ProcessAbundance() {
  parameters_.Bind<std::string>("process", &process_label_, "Process label");
  parameters_.Bind<adouble>("process_proportion", &process_proportion_, "Process proportion", 0.5);
  // The observation sees the size of the process's change, not a point between two states.
  interpolate_ = false;
}

void ProcessAbundance::DoBuild() {
  Abundance::DoBuild();
  if (process_proportion_ < 0.0 || process_proportion_ > 1.0) {
    LOG_FATAL_P("process_proportion") << ": process_proportion (" << process_proportion_.value()
                                      << ") must be between 0.0 and 1.0";
  }
  proportion_ = process_proportion_;
  if (!SubscribeToProcess(process_label_, years_)) {
    LOG_FATAL_P("process") << " " << process_label_ << " could not be found. Have you defined it?";
  }
}

}  // namespace observations
}  // namespace korvel
