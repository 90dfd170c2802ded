// Owns every age-size relationship in the order of creation and finds them by label.
#ifndef KORVEL_AGESIZES_MANAGER_H_
#define KORVEL_AGESIZES_MANAGER_H_

#include <memory>
#include <string>

#include "AgeSizes/AgeSize.h"
#include "BaseClasses/Manager.h"

namespace korvel {
namespace agesizes {

class Manager : public oldbase::Manager<Manager, AgeSize> {
 public:
  Manager() = default;
  ~Manager() override = default;

  // The first age size created with this label, or an empty pointer.
  std::shared_ptr<AgeSize> GetAgeSize(const std::string& label) const;
};

}  // namespace agesizes
}  // namespace korvel

#endif  // KORVEL_AGESIZES_MANAGER_H_
