#include "AdditionalPriors/Factory.h"

#include "AdditionalPriors/Children/Beta.h"
#include "AdditionalPriors/Manager.h"
#include "BaseClasses/Factory.h"

namespace korvel {
namespace additionalpriors {

namespace {

// One row per additional prior kind, by the keyword of its type line.
const base::Keyword<AdditionalPrior> kKeywords[] = {
    {"beta", &base::Make<AdditionalPrior, additionalpriors::Beta>},
};

}  // namespace

std::shared_ptr<AdditionalPrior> Factory::Create(const std::string& sub_type) {
  return base::CreateFromTable<Manager>(kKeywords, sub_type);
}

std::vector<std::string> Factory::SubTypes() { return base::KeywordsOf(kKeywords); }

}  // namespace additionalpriors
}  // namespace korvel
