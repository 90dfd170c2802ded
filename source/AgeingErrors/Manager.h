// Owns every ageing error in the order of creation; validates, builds and resets them in that order.
#ifndef KORVEL_AGEINGERRORS_MANAGER_H_
#define KORVEL_AGEINGERRORS_MANAGER_H_

#include "AgeingErrors/AgeingError.h"
#include "BaseClasses/Manager.h"

namespace korvel {
namespace ageingerrors {

class Manager : public oldbase::Manager<Manager, AgeingError> {
 public:
  Manager() = default;
  ~Manager() override;
};

}  // namespace ageingerrors
}  // namespace korvel

#endif  // KORVEL_AGEINGERRORS_MANAGER_H_
