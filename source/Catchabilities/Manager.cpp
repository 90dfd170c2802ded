#include "Catchabilities/Manager.h"

namespace korvel {
namespace catchabilities {

std::shared_ptr<Catchability> Manager::GetCatchability(const std::string& label) const {
  for (const auto& catchability : objects_) {
    if (catchability->label() == label) return catchability;
  }
  return std::shared_ptr<Catchability>();
}

}  // namespace catchabilities
}  // namespace korvel
