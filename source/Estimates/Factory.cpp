#include "Estimates/Factory.h"

#include "BaseClasses/Factory.h"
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

// One row per prior kind, by the keyword of the block's type line.
const base::Keyword<Estimate> kKeywords[] = {
    {"beta", &base::Make<Estimate, Beta>},
    {"lognormal", &base::Make<Estimate, Lognormal>},
    {"normal", &base::Make<Estimate, Normal>},
    {"normal_by_stdev", &base::Make<Estimate, NormalByStdev>},
    {"normal_log", &base::Make<Estimate, NormalLog>},
    {"uniform", &base::Make<Estimate, Uniform>},
    {"uniform_log", &base::Make<Estimate, UniformLog>},
};

}  // namespace

std::shared_ptr<Estimate> Factory::Create(const std::string& object_type, const std::string& sub_type) {
  if (object_type != "estimate") return std::shared_ptr<Estimate>();
  std::shared_ptr<Estimate> result = base::MakeFromTable(kKeywords, sub_type);
  if (result) {
    result->set_block_type(object_type);
    Manager::Instance().AddObject(result);
  }
  return result;
}

}  // namespace estimates
}  // namespace korvel
