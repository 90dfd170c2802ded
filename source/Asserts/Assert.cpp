/*
 * Gives every assert its label and type keywords, its validation order and the text of its failure
 * message; each sub-type adds its own keywords and checks.
 */
#include "Asserts/Assert.h"

#include <string>

#include "Utilities/To.h"

namespace korvel {

Assert::Assert() {
  parameters_.Bind<std::string>("label", &label_, "The assert's name, given in its failure message");
  parameters_.Bind<std::string>("type", &type_, "The kind of assert, one of the sub-types that korvel -q assert lists");
}

void Assert::Validate() {
  // Fills the bound members first, because DoValidate reads the configured values.
  parameters_.Populate();
  DoValidate();
}

std::string Assert::Mismatch(double actual, double expected) {
  return "had actual value " + utilities::ExactText(actual) + " when we expected " + utilities::ExactText(expected);
}

}  // namespace korvel
