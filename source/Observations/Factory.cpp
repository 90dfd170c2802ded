#include "Observations/Factory.h"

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

template <typename Kind>
std::shared_ptr<Observation> Make() {
  return std::make_shared<Kind>();
}

// One row per observation kind, by its sub-type: the kinds at a time step and their twins around a process.
struct Kind {
  const char* sub_type;
  std::shared_ptr<Observation> (*create)();
};

const Kind kKinds[] = {
    {"abundance", &Make<TimeStepAbundance>},
    {"process_abundance", &Make<ProcessAbundance>},
    {"biomass", &Make<TimeStepBiomass>},
    {"process_biomass", &Make<ProcessBiomass>},
    {"proportions_at_age", &Make<TimeStepProportionsAtAge>},
    {"process_proportions_at_age", &Make<ProcessProportionsAtAge>},
};

}  // namespace

std::shared_ptr<Observation> Factory::Create(const std::string& object_type, const std::string& sub_type) {
  std::shared_ptr<Observation> result;
  if (object_type != "observation") return result;
  for (const Kind& kind : kKinds) {
    if (sub_type == kind.sub_type) {
      result = kind.create();
      break;
    }
  }
  // Held by a shared pointer from the start: the observation later subscribes itself through it.
  if (result) Manager::Instance().AddObject(result);
  return result;
}

}  // namespace observations
}  // namespace korvel
