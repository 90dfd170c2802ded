/*
 * Binds the label and type keywords that every phase shares, and validates a phase by populating
 * them before its own checks run.
 */
#include "InitialisationPhases/InitialisationPhase.h"

#include <string>

#include "Utilities/Logging/Logging.h"

namespace korvel {

InitialisationPhase::InitialisationPhase() {
  LOG_TRACE();
  parameters_.Bind<std::string>(
      "label", &label_,
      "The phase's name, by which the model's initialisation_phases and a recruitment's b0 refer to it");
  parameters_.Bind<std::string>(
      "type", &type_, "The kind of phase: iterative runs the year's time steps for its years; derived runs nothing",
      "iterative");
}

void InitialisationPhase::Validate() {
  // Populating first gives DoValidate the parameter values it checks.
  parameters_.Populate();
  DoValidate();
}

}  // namespace korvel
