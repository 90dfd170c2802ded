// Owns every profile in the order of its block; the profiling run walks them in that order.
#ifndef KORVEL_PROFILES_MANAGER_H_
#define KORVEL_PROFILES_MANAGER_H_

#include "BaseClasses/Manager.h"
#include "Profiles/Profile.h"

namespace korvel {
namespace profiles {

class Manager : public oldbase::Manager<profiles::Manager, Profile> {
 public:
  Manager() = default;
  ~Manager() override = default;
};

}  // namespace profiles
}  // namespace korvel

#endif  // KORVEL_PROFILES_MANAGER_H_
