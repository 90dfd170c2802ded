/*
 * Binds the label and type keywords every size weight shares and maps a distribution name to a
 * Spread.
 */
#include "SizeWeights/SizeWeight.h"

namespace korvel {

SizeWeight::SizeWeight() {
  parameters_.Bind<std::string>("label", &label_,
                                "The size weight's name, by which an age size's size_weight refers to it");
  parameters_.Bind<std::string>(
      "type", &type_, "The kind of size-weight relationship, one of the sub-types that korvel -q size_weight lists");
}

void SizeWeight::Validate() {
  // Populate runs first, so DoValidate sees the bound label and type.
  parameters_.Populate();
  DoValidate();
}

SizeWeight::Spread SizeWeight::SpreadOf(const std::string& distribution) {
  return distribution == "normal" || distribution == "lognormal" ? Spread::kCorrected : Spread::kIgnored;
}

}  // namespace korvel
