#include "Asserts/Assert.h"

#include <string>

namespace korvel {

Assert::Assert() {
  parameters_.Bind<std::string>("label", &label_, "Label for the assert");
  parameters_.Bind<std::string>("type", &type_, "Type of the assert");
}

void Assert::Validate() {
  parameters_.Populate();
  DoValidate();
}

}  // namespace korvel
