// An observed index of biomass: per year and category collection, the selected numbers at age times their mean
// weight, times q.
#ifndef KORVEL_OBSERVATIONS_CHILDREN_BIOMASS_BIOMASS_H_
#define KORVEL_OBSERVATIONS_CHILDREN_BIOMASS_BIOMASS_H_

#include "Observations/Children/IndexObservation/IndexObservation.h"

namespace korvel {
namespace observations {

class Biomass : public IndexObservation {
 public:
  ~Biomass() override = default;

 protected:
  // Made only as part of a variant that hooks it into the year.
  Biomass();
  void DoBuild() override;
};

}  // namespace observations
}  // namespace korvel

#endif  // KORVEL_OBSERVATIONS_CHILDREN_BIOMASS_BIOMASS_H_
