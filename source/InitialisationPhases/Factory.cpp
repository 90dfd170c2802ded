#include "InitialisationPhases/Factory.h"

#include "InitialisationPhases/Children/Derived.h"
#include "InitialisationPhases/Children/Iterative.h"
#include "InitialisationPhases/Manager.h"

namespace korvel {
namespace initialisationphases {

std::shared_ptr<InitialisationPhase> Factory::Create(const std::string& object_type, const std::string& sub_type) {
  std::shared_ptr<InitialisationPhase> result;
  if (object_type != "initialisation_phase" && object_type != "initialisation_phases") return result;

  if (sub_type == "derived")
    result = std::make_shared<Derived>();
  else if (sub_type.empty() || sub_type == "iterative")
    result = std::make_shared<Iterative>();

  if (result) Manager::Instance().AddObject(result);
  return result;
}

}  // namespace initialisationphases
}  // namespace korvel
