// Biomass observed around one process: the share of the change that the process makes to the partition.
#ifndef KORVEL_OBSERVATIONS_CHILDREN_PROCESSBIOMASS_H_
#define KORVEL_OBSERVATIONS_CHILDREN_PROCESSBIOMASS_H_

#include <string>

#include "Observations/Children/Biomass/Biomass.h"

namespace korvel {
namespace observations {

class ProcessBiomass : public Biomass {
 public:
  ProcessBiomass();
  ~ProcessBiomass() override = default;

 protected:
  // Checks the proportion, hands it to the observation and subscribes to the process in every year.
  void DoBuild() override;

 private:
  std::string process_label_;
  adouble process_proportion_ = 0.5;
};

}  // namespace observations
}  // namespace korvel

#endif  // KORVEL_OBSERVATIONS_CHILDREN_PROCESSBIOMASS_H_
