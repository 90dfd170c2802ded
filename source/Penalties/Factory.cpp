#include "Penalties/Factory.h"

#include "Penalties/Children/Process.h"
#include "Penalties/Children/VectorAverage.h"
#include "Penalties/Children/VectorSmoothing.h"
#include "Penalties/Manager.h"

namespace korvel {
namespace penalties {

std::shared_ptr<Penalty> Factory::Create(const std::string& object_type, const std::string& sub_type) {
  std::shared_ptr<Penalty> result;
  if (object_type != "penalty") return result;

  if (sub_type == "process")
    result = std::make_shared<penalties::Process>();
  else if (sub_type == "vector_average")
    result = std::make_shared<penalties::VectorAverage>();
  else if (sub_type == "vector_smoothing")
    result = std::make_shared<penalties::VectorSmoothing>();

  if (result) Manager::Instance().AddObject(result);
  return result;
}

}  // namespace penalties
}  // namespace korvel
