#include "Estimates/Factory.h"

#include "Estimates/Children/Beta.h"
#include "Estimates/Children/Lognormal.h"
#include "Estimates/Children/Normal.h"
#include "Estimates/Children/NormalByStdev.h"
#include "Estimates/Children/NormalLog.h"
#include "Estimates/Children/Uniform.h"
#include "Estimates/Children/UniformLog.h"
#include "Estimates/Manager.h"

namespace korvel {
namespace estimates {

namespace {

template <typename Kind>
std::shared_ptr<Estimate> Make() {
  return std::make_shared<Kind>();
}

// One row per prior kind, by the keyword of the block's type line.
struct Kind {
  const char* sub_type;
  std::shared_ptr<Estimate> (*create)();
};

const Kind kKinds[] = {
    {"beta", &Make<Beta>},
    {"lognormal", &Make<Lognormal>},
    {"normal", &Make<Normal>},
    {"normal_by_stdev", &Make<NormalByStdev>},
    {"normal_log", &Make<NormalLog>},
    {"uniform", &Make<Uniform>},
    {"uniform_log", &Make<UniformLog>},
};

}  // namespace

std::shared_ptr<Estimate> Factory::Create(const std::string& object_type, const std::string& sub_type) {
  std::shared_ptr<Estimate> result;
  if (object_type != "estimate") return result;
  for (const Kind& kind : kKinds) {
    if (sub_type == kind.sub_type) {
      result = kind.create();
      break;
    }
  }
  if (result) {
    result->set_block_type(object_type);
    Manager::Instance().AddObject(result);
  }
  return result;
}

}  // namespace estimates
}  // namespace korvel
