#include "Estimates/Creators/Factory.h"

#include "BaseClasses/Factory.h"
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

// One row per prior kind, by the keyword of the block's type line.
const base::Keyword<Creator> kKeywords[] = {
    {"beta", &base::Make<Creator, Beta>},
    {"lognormal", &base::Make<Creator, Lognormal>},
    {"normal", &base::Make<Creator, Normal>},
    {"normal_by_stdev", &base::Make<Creator, NormalByStdev>},
    {"normal_log", &base::Make<Creator, NormalLog>},
    {"uniform", &base::Make<Creator, Uniform>},
    {"uniform_log", &base::Make<Creator, UniformLog>},
};

}  // namespace

std::shared_ptr<Creator> Factory::Create(const std::string& /*object_type*/, const std::string& sub_type) {
  std::shared_ptr<Creator> result = base::MakeFromTable(kKeywords, sub_type);
  if (result) Manager::Instance().AddCreator(result);
  return result;
}

}  // namespace creators
}  // namespace estimates
}  // namespace korvel
