#include "Observations/Factory.h"

#include "BaseClasses/Factory.h"
#include "Observations/Children/ProcessAbundance.h"
#include "Observations/Children/ProcessBiomass.h"
#include "Observations/Children/ProcessProportionsAtAge.h"
#include "Observations/Children/TimeStepAbundance.h"
#include "Observations/Children/TimeStepBiomass.h"
#include "Observations/Children/TimeStepProportionsAtAge.h"
#include "Observations/Manager.h"

namespace korvel {
namespace observations {

namespace {

// One row per observation kind, by its sub-type: the kinds at a time step and their twins around a process.
const base::Keyword<Observation> kKeywords[] = {
    {"abundance", &base::Make<Observation, TimeStepAbundance>},
    {"process_abundance", &base::Make<Observation, ProcessAbundance>},
    {"biomass", &base::Make<Observation, TimeStepBiomass>},
    {"process_biomass", &base::Make<Observation, ProcessBiomass>},
    {"proportions_at_age", &base::Make<Observation, TimeStepProportionsAtAge>},
    {"process_proportions_at_age", &base::Make<Observation, ProcessProportionsAtAge>},
};

}  // namespace

std::shared_ptr<Observation> Factory::Create(const std::string& sub_type) {
  return base::CreateFromTable<Manager>(kKeywords, sub_type);
}

std::vector<std::string> Factory::SubTypes() { return base::KeywordsOf(kKeywords); }

}  // namespace observations
}  // namespace korvel
