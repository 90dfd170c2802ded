#include "Estimates/Transformations/Factory.h"

#include "Estimates/Transformations/Children/Inverse.h"
#include "Estimates/Transformations/Children/Log.h"
#include "Estimates/Transformations/Children/SquareRoot.h"

namespace korvel {
namespace estimates {
namespace transformations {

namespace {

template <typename Kind>
std::shared_ptr<Transformation> Make() {
  return std::make_shared<Kind>();
}

struct Kind {
  const char* keyword;
  std::shared_ptr<Transformation> (*create)();
};

const Kind kKinds[] = {
    {"log", &Make<Log>},
    {"inverse", &Make<Inverse>},
    {"sqrt", &Make<SquareRoot>},
};

}  // namespace

std::shared_ptr<Transformation> Factory::Create(const std::string& keyword) {
  for (const Kind& kind : kKinds) {
    if (keyword == kind.keyword) return kind.create();
  }
  return std::shared_ptr<Transformation>();
}

}  // namespace transformations
}  // namespace estimates
}  // namespace korvel
