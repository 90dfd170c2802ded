// Creates the observation that an "observation" block's type names and hands it to the manager.
#ifndef KORVEL_OBSERVATIONS_FACTORY_H_
#define KORVEL_OBSERVATIONS_FACTORY_H_

#include <memory>
#include <string>
#include <vector>

#include "Observations/Observation.h"

namespace korvel {
namespace observations {

class Factory {
 public:
  // A new observation held by the manager, or an empty pointer unless sub_type names an observation kind.
  static std::shared_ptr<Observation> Create(const std::string& sub_type);
  // The sub-types of its table, in the table's order.
  static std::vector<std::string> SubTypes();
};

}  // namespace observations
}  // namespace korvel

#endif  // KORVEL_OBSERVATIONS_FACTORY_H_
