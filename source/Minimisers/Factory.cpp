#include "Minimisers/Factory.h"

#include "Minimisers/Children/ADOLC.h"
#include "Minimisers/Manager.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace minimisers {

std::shared_ptr<Minimiser> Factory::Create(const std::string& object_type, const std::string& sub_type) {
  std::shared_ptr<Minimiser> result;
  if (object_type != "minimiser") return result;

  if (sub_type == "adolc")
    result = std::make_shared<minimisers::ADOLC>();
  else
    LOG_FATAL() << "The minimiser " << object_type << "." << sub_type
                << " is not supported in the current configuration";

  Manager::Instance().AddObject(result);
  return result;
}

}  // namespace minimisers
}  // namespace korvel
