// Biomass observed around one process: the share of the change that the process makes to the partition.
#ifndef KORVEL_OBSERVATIONS_CHILDREN_PROCESSBIOMASS_H_
#define KORVEL_OBSERVATIONS_CHILDREN_PROCESSBIOMASS_H_

#include "Observations/Children/AroundProcess.h"
#include "Observations/Children/Biomass/Biomass.h"

namespace korvel {
namespace observations {

class ProcessBiomass : public AroundProcess<Biomass> {
 public:
  ProcessBiomass();
  ~ProcessBiomass() override = default;
};

}  // namespace observations
}  // namespace korvel

#endif  // KORVEL_OBSERVATIONS_CHILDREN_PROCESSBIOMASS_H_
