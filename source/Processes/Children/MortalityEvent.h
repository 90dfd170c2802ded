// Removes a known catch in numbers of fish in each listed year: the exploitation rate catch / vulnerable
// numbers, capped at u_max, times the selectivity, is taken from every age of its categories.
#ifndef KORVEL_PROCESSES_CHILDREN_MORTALITYEVENT_H_
#define KORVEL_PROCESSES_CHILDREN_MORTALITYEVENT_H_

#include "Utilities/Types.h"

#include <vector>

#include "Processes/Children/CatchEvent.h"

namespace korvel {
namespace processes {

class MortalityEvent : public CatchEvent {
 public:
  MortalityEvent();
  ~MortalityEvent() override = default;

 protected:
  void DoValidate() override;
  void DoBuild() override;
  void DoExecute() override;

 private:
  // The vulnerable number (N x s) of each category, by its position in the labels, and age position, found by
  // the current execution; sized once when built.
  std::vector<std::vector<adouble>> vulnerable_numbers_;
};

}  // namespace processes
}  // namespace korvel

#endif  // KORVEL_PROCESSES_CHILDREN_MORTALITYEVENT_H_
