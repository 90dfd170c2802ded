// An observed index of abundance: per year and category collection, the selected numbers at age times q.
#ifndef KORVEL_OBSERVATIONS_CHILDREN_ABUNDANCE_ABUNDANCE_H_
#define KORVEL_OBSERVATIONS_CHILDREN_ABUNDANCE_ABUNDANCE_H_

#include "Observations/Children/IndexObservation/IndexObservation.h"

namespace korvel {
namespace observations {

class Abundance : public IndexObservation {
 public:
  ~Abundance() override = default;

 protected:
  // Made only as part of a variant that hooks it into the year.
  Abundance();
};

}  // namespace observations
}  // namespace korvel

#endif  // KORVEL_OBSERVATIONS_CHILDREN_ABUNDANCE_ABUNDANCE_H_
