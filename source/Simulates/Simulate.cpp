/*
 * Binds the keywords every simulate shares, and validates by populating them before the subclass's
 * own checks.
 */
#include "Simulates/Simulate.h"

namespace korvel {

Simulate::Simulate() {
  parameters_.Bind<std::string>("label", &label_, "Label");
  parameters_.Bind<std::string>("type", &type_, "Type", "");
  parameters_.Bind<unsigned>("years", &years_, "Years to recalculate the values", parameterlist::Presence::kOptional);
  parameters_.Bind<std::string>("parameter", &parameter_, "Parameter to Simulate");
}

void Simulate::Validate() {
  parameters_.Populate();
  DoValidate();
}

}  // namespace korvel
