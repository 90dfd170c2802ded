#include "InitialisationPhases/InitialisationPhase.h"

#include <string>

#include "Utilities/Logging/Logging.h"

namespace korvel {

InitialisationPhase::InitialisationPhase() {
  LOG_TRACE();
  parameters_.Bind<std::string>("label", &label_, "Label");
  parameters_.Bind<std::string>("type", &type_, "Type", "iterative");
}

void InitialisationPhase::Validate() {
  parameters_.Populate();
  DoValidate();
}

}  // namespace korvel
