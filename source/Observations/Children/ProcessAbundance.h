// Abundance observed around one process: the share of the change that the process makes to the partition.
#ifndef KORVEL_OBSERVATIONS_CHILDREN_PROCESSABUNDANCE_H_
#define KORVEL_OBSERVATIONS_CHILDREN_PROCESSABUNDANCE_H_

#include "Observations/Children/Abundance/Abundance.h"
#include "Observations/Children/AroundProcess.h"

namespace korvel {
namespace observations {

class ProcessAbundance : public AroundProcess<Abundance> {
 public:
  ProcessAbundance();
  ~ProcessAbundance() override = default;
};

}  // namespace observations
}  // namespace korvel

#endif  // KORVEL_OBSERVATIONS_CHILDREN_PROCESSABUNDANCE_H_
