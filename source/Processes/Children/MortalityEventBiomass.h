// Removes a known catch by weight in each year: the exploitation rate catch / vulnerable biomass, capped at
// u_max, times the selectivity, is taken from the numbers at every age of its categories.
#ifndef KORVEL_PROCESSES_CHILDREN_MORTALITYEVENTBIOMASS_H_
#define KORVEL_PROCESSES_CHILDREN_MORTALITYEVENTBIOMASS_H_

#include "Processes/Children/CatchEvent.h"

namespace korvel {
namespace processes {

class MortalityEventBiomass : public CatchEvent {
 public:
  MortalityEventBiomass();
  ~MortalityEventBiomass() override = default;

 protected:
  void DoValidate() override;
  void DoExecute() override;
};

}  // namespace processes
}  // namespace korvel

#endif  // KORVEL_PROCESSES_CHILDREN_MORTALITYEVENTBIOMASS_H_
