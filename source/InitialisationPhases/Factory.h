// Creates the initialisation phase that an "initialisation_phase" block's type names and hands it to the manager.
#ifndef KORVEL_INITIALISATIONPHASES_FACTORY_H_
#define KORVEL_INITIALISATIONPHASES_FACTORY_H_

#include <memory>
#include <string>

#include "InitialisationPhases/InitialisationPhase.h"

namespace korvel {
namespace initialisationphases {

class Factory {
 public:
  // An empty pointer unless object_type is "initialisation_phase" or "initialisation_phases" and sub_type is
  // "derived", "iterative" or empty (iterative).
  static std::shared_ptr<InitialisationPhase> Create(const std::string& object_type, const std::string& sub_type);
};

}  // namespace initialisationphases
}  // namespace korvel

#endif  // KORVEL_INITIALISATIONPHASES_FACTORY_H_
