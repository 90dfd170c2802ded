#include "Asserts/Assert.h"

#include <string>

#include "Utilities/To.h"

namespace korvel {

Assert::Assert() {
  parameters_.Bind<std::string>("label", &label_, "Label for the assert");
  parameters_.Bind<std::string>("type", &type_, "Type of the assert");
}

void Assert::Validate() {
  parameters_.Populate();
  DoValidate();
}

std::string Assert::Mismatch(double actual, double expected) {
  return "had actual value " + utilities::ExactText(actual) + "(a) when we expected " + utilities::ExactText(expected) +
         "(a)";
}

}  // namespace korvel
