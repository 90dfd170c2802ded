#include "Catchabilities/Catchability.h"

namespace korvel {

Catchability::Catchability() { parameters_.Bind<std::string>("label", &label_, "Label"); }

void Catchability::Validate() {
  parameters_.Populate();
  DoValidate();
}

}  // namespace korvel
