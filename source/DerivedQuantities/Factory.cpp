#include "DerivedQuantities/Factory.h"

#include "BaseClasses/Factory.h"
#include "DerivedQuantities/Children/Abundance.h"
#include "DerivedQuantities/Children/Biomass.h"
#include "DerivedQuantities/Manager.h"

namespace korvel {
namespace derivedquantities {

namespace {

// One row per derived quantity, by the keyword of its type line.
const base::Keyword<DerivedQuantity> kKeywords[] = {
    {"abundance", &base::Make<DerivedQuantity, Abundance>},
    {"biomass", &base::Make<DerivedQuantity, Biomass>},
};

}  // namespace

std::shared_ptr<DerivedQuantity> Factory::Create(const std::string& sub_type) {
  return base::CreateFromTable<Manager>(kKeywords, sub_type);
}

std::vector<std::string> Factory::SubTypes() { return base::KeywordsOf(kKeywords); }

}  // namespace derivedquantities
}  // namespace korvel
