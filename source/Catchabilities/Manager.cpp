#include "Catchabilities/Manager.h"

namespace korvel {
namespace catchabilities {

std::shared_ptr<Catchability> Manager::GetCatchability(const std::string& label) const { return FindByLabel(label); }

}  // namespace catchabilities
}  // namespace korvel
