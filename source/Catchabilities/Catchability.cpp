/*
 * Binds the label that every catchability shares, and runs the common population before each
 * kind's own checks.
 */
#include "Catchabilities/Catchability.h"

namespace korvel {

Catchability::Catchability() {
  parameters_.Bind<std::string>(
      "label", &label_,
      "The catchability's name, by which an abundance or biomass observation's catchability refers to it");
}

void Catchability::Validate() {
  parameters_.Populate();
  DoValidate();
}

}  // namespace korvel
