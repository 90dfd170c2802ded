#include "Penalties/Penalty.h"

namespace korvel {

Penalty::Penalty() {
  parameters_.Bind<std::string>("label", &label_, "Label");
  parameters_.Bind<std::string>("type", &type_, "Type");
}

void Penalty::Validate() {
  parameters_.Populate();
  DoValidate();
}

}  // namespace korvel
