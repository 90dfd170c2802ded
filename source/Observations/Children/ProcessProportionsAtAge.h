// Proportions at age observed around one process: the share of the change that the process makes to the partition.
#ifndef KORVEL_OBSERVATIONS_CHILDREN_PROCESSPROPORTIONSATAGE_H_
#define KORVEL_OBSERVATIONS_CHILDREN_PROCESSPROPORTIONSATAGE_H_

#include "Observations/Children/AroundProcess.h"
#include "Observations/Children/ProportionsAtAge/ProportionsAtAge.h"

namespace korvel {
namespace observations {

class ProcessProportionsAtAge : public AroundProcess<ProportionsAtAge> {
 public:
  ProcessProportionsAtAge();
  ~ProcessProportionsAtAge() override = default;
};

}  // namespace observations
}  // namespace korvel

#endif  // KORVEL_OBSERVATIONS_CHILDREN_PROCESSPROPORTIONSATAGE_H_
