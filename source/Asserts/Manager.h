// Owns every assert in definition order.
#ifndef KORVEL_ASSERTS_MANAGER_H_
#define KORVEL_ASSERTS_MANAGER_H_

#include "Asserts/Assert.h"
#include "BaseClasses/Manager.h"

namespace korvel {
namespace asserts {

class Manager : public oldbase::Manager<asserts::Manager, Assert> {
 public:
  Manager() = default;
  ~Manager() override = default;

  // Whether any assert checks inside every iteration of the model.
  bool AnyChecksEachIteration() const {
    for (const auto& assert_object : objects_) {
      if (assert_object->ChecksEachIteration()) return true;
    }
    return false;
  }
};

}  // namespace asserts
}  // namespace korvel

#endif  // KORVEL_ASSERTS_MANAGER_H_
