// Owns every catchability in the order created and finds one by label.
#ifndef KORVEL_CATCHABILITIES_MANAGER_H_
#define KORVEL_CATCHABILITIES_MANAGER_H_

#include <memory>
#include <string>

#include "BaseClasses/Manager.h"
#include "Catchabilities/Catchability.h"

namespace korvel {
namespace catchabilities {

class Manager : public oldbase::Manager<catchabilities::Manager, Catchability> {
 public:
  Manager() = default;
  ~Manager() override = default;

  // The first catchability created with exactly this label (case counts), or an empty pointer; reports nothing.
  std::shared_ptr<Catchability> GetCatchability(const std::string& label) const;
  // Each catchability's refusal of a q of 0 or below, in the order created.
  void RefuseQNotAboveZero() const;
};

}  // namespace catchabilities
}  // namespace korvel

#endif  // KORVEL_CATCHABILITIES_MANAGER_H_
