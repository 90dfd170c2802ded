// Abundance observed around one process: the share of the change that the process makes to the partition.
#ifndef KORVEL_OBSERVATIONS_CHILDREN_PROCESSABUNDANCE_H_
#define KORVEL_OBSERVATIONS_CHILDREN_PROCESSABUNDANCE_H_

#include <string>

#include "Observations/Children/Abundance/Abundance.h"

namespace korvel {
namespace observations {

class ProcessAbundance : public Abundance {
 public:
  ProcessAbundance();
  ~ProcessAbundance() override = default;

 protected:
  // Checks the proportion, hands it to the observation and subscribes to the process in every year.
  void DoBuild() override;

 private:
  std::string process_label_;
  adouble process_proportion_ = 0.5;
};

}  // namespace observations
}  // namespace korvel

#endif  // KORVEL_OBSERVATIONS_CHILDREN_PROCESSABUNDANCE_H_
