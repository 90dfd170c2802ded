#include "Asserts/Factory.h"

#include "Asserts/Children/Estimable.h"
#include "Asserts/Children/ObjectiveFunction.h"
#include "Asserts/Manager.h"

namespace korvel {
namespace asserts {

std::shared_ptr<Assert> Factory::Create(const std::string& object_type, const std::string& sub_type) {
  std::shared_ptr<Assert> result;
  if (object_type != "assert") return result;

  // Made in a shared pointer, so that the assert can hand itself to the time steps and the model it joins.
  if (sub_type == "estimable")
    result = std::make_shared<asserts::Estimable>();
  else if (sub_type == "objective_function")
    result = std::make_shared<asserts::ObjectiveFunction>();

  if (result) Manager::Instance().AddObject(result);
  return result;
}

}  // namespace asserts
}  // namespace korvel
