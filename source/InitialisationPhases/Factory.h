// Creates the initialisation phase that an "initialisation_phase" block's type names and hands it to the manager.
#ifndef KORVEL_INITIALISATIONPHASES_FACTORY_H_
#define KORVEL_INITIALISATIONPHASES_FACTORY_H_

#include <memory>
#include <string>
#include <vector>

#include "InitialisationPhases/InitialisationPhase.h"

namespace korvel {
namespace initialisationphases {

class Factory {
 public:
  // A new phase held by the manager, or an empty pointer unless sub_type is "derived", "iterative" or empty
  // (iterative).
  static std::shared_ptr<InitialisationPhase> Create(const std::string& sub_type);
  // The sub-types of its table, in the table's order.
  static std::vector<std::string> SubTypes();
};

}  // namespace initialisationphases
}  // namespace korvel

#endif  // KORVEL_INITIALISATIONPHASES_FACTORY_H_
