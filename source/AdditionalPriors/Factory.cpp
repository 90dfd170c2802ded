#include "AdditionalPriors/Factory.h"

#include "AdditionalPriors/Children/Beta.h"
#include "AdditionalPriors/Manager.h"

namespace korvel {
namespace additionalpriors {

std::shared_ptr<AdditionalPrior> Factory::Create(const std::string& object_type, const std::string& sub_type) {
  std::shared_ptr<AdditionalPrior> result;
  if (object_type != "additional_prior") return result;

  if (sub_type == "beta") result = std::make_shared<additionalpriors::Beta>();

  if (result) Manager::Instance().AddObject(result);
  return result;
}

}  // namespace additionalpriors
}  // namespace korvel
