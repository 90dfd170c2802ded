#include "Processes/Factory.h"

#include "Processes/Children/Ageing.h"
#include "Processes/Children/Maturation.h"
#include "Processes/Children/MaturationRate.h"
#include "Processes/Children/MortalityConstantRate.h"
#include "Processes/Children/MortalityEvent.h"
#include "Processes/Children/MortalityEventBiomass.h"
#include "Processes/Children/RecruitmentBevertonHolt.h"
#include "Processes/Children/RecruitmentConstant.h"
#include "Processes/Manager.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace processes {

namespace {

template <typename Kind>
std::shared_ptr<Process> Make() {
  return std::make_shared<Kind>();
}

// One row per process kind, by its standard sub-type.
struct Kind {
  const char* sub_type;
  std::shared_ptr<Process> (*create)();
};

const Kind kKinds[] = {
    {"ageing", &Make<Ageing>},
    {"maturation", &Make<Maturation>},
    {"maturation_rate", &Make<MaturationRate>},
    {"mortality_constant_rate", &Make<MortalityConstantRate>},
    {"mortality_event", &Make<MortalityEvent>},
    {"mortality_event_biomass", &Make<MortalityEventBiomass>},
    {"recruitment_beverton_holt", &Make<RecruitmentBevertonHolt>},
    {"recruitment_constant", &Make<RecruitmentConstant>},
};

}  // namespace

std::shared_ptr<Process> Factory::Create(std::string object_type, std::string sub_type) {
  if (object_type != "process" && object_type != "processes") {
    LOG_INFO() << "Changing object_type (" << object_type << ") and sub_type (" << sub_type
               << ") to the standard declaration format";
    sub_type = sub_type.empty() ? object_type : object_type + "_" + sub_type;
    object_type = "process";
    LOG_INFO() << "Finished modification of object_type (" << object_type << ") and sub_type (" << sub_type << ")";
  }

  std::shared_ptr<Process> result;
  for (const Kind& kind : kKinds) {
    if (sub_type == kind.sub_type) {
      result = kind.create();
      break;
    }
  }

  if (result) Manager::Instance().AddObject(result);
  return result;
}

}  // namespace processes
}  // namespace korvel
