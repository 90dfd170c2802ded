#include "AgeSizes/Manager.h"

namespace korvel {
namespace agesizes {

std::shared_ptr<AgeSize> Manager::GetAgeSize(const std::string& label) const {
  for (const auto& age_size : objects_) {
    if (age_size->label() == label) return age_size;
  }
  return std::shared_ptr<AgeSize>();
}

}  // namespace agesizes
}  // namespace korvel
