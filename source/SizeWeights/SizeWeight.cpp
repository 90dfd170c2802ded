#include "SizeWeights/SizeWeight.h"

namespace korvel {

SizeWeight::SizeWeight() {
  parameters_.Bind<std::string>("label", &label_, "Label");
  parameters_.Bind<std::string>("type", &type_, "Type");
}

void SizeWeight::Validate() {
  parameters_.Populate();
  DoValidate();
}

SizeWeight::Spread SizeWeight::SpreadOf(const std::string& distribution) {
  return distribution == "normal" || distribution == "lognormal" ? Spread::kCorrected : Spread::kIgnored;
}

}  // namespace korvel
