#include "InitialisationPhases/Factory.h"

#include "BaseClasses/Factory.h"
#include "InitialisationPhases/Children/Derived.h"
#include "InitialisationPhases/Children/Iterative.h"
#include "InitialisationPhases/Manager.h"

namespace korvel {
namespace initialisationphases {

namespace {

// One row per phase kind, by the keyword of its type line; a phase without a type line is iterative.
const base::Keyword<InitialisationPhase> kKeywords[] = {
    {"derived", &base::Make<InitialisationPhase, Derived>},
    {"", &base::Make<InitialisationPhase, Iterative>},
    {"iterative", &base::Make<InitialisationPhase, Iterative>},
};

}  // namespace

std::shared_ptr<InitialisationPhase> Factory::Create(const std::string& sub_type) {
  return base::CreateFromTable<Manager>(kKeywords, sub_type);
}

std::vector<std::string> Factory::SubTypes() { return base::KeywordsOf(kKeywords); }

}  // namespace initialisationphases
}  // namespace korvel
