#include "Estimates/Creators/Factory.h"

#include "Estimates/Creators/Children/Beta.h"
#include "Estimates/Creators/Children/Lognormal.h"
#include "Estimates/Creators/Children/Normal.h"
#include "Estimates/Creators/Children/NormalByStdev.h"
#include "Estimates/Creators/Children/NormalLog.h"
#include "Estimates/Creators/Children/Uniform.h"
#include "Estimates/Creators/Children/UniformLog.h"
#include "Estimates/Manager.h"

namespace korvel {
namespace estimates {
namespace creators {

namespace {

template <typename Kind>
std::shared_ptr<Creator> Make() {
  return std::make_shared<Kind>();
}

// One row per prior kind, by the keyword of the block's type line.
struct Kind {
  const char* sub_type;
  std::shared_ptr<Creator> (*create)();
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

std::shared_ptr<Creator> Factory::Create(const std::string& /*object_type*/, const std::string& sub_type) {
  std::shared_ptr<Creator> result;
  for (const Kind& kind : kKinds) {
    if (sub_type == kind.sub_type) {
      result = kind.create();
      break;
    }
  }
  if (result) Manager::Instance().AddCreator(result);
  return result;
}

}  // namespace creators
}  // namespace estimates
}  // namespace korvel
