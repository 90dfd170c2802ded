#include "Penalties/Factory.h"

#include "Penalties/Children/Process.h"
#include "Penalties/Manager.h"

namespace korvel {
namespace penalties {

std::shared_ptr<Penalty> Factory::Create(const std::string& object_type, const std::string& sub_type) {
  std::shared_ptr<Penalty> result;
  if (object_type != "penalty") return result;

  // The scored kinds, "vector_average" and "vector_smoothing", are not available yet.
  if (sub_type == "process") result = std::make_shared<penalties::Process>();

  if (result) Manager::Instance().AddObject(result);
  return result;
}

}  // namespace penalties
}  // namespace korvel
