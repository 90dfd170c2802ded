#include "AgeingErrors/Manager.h"

namespace korvel {
namespace ageingerrors {

// Defined here so that the manager's virtual table lives in one unit.
Manager::~Manager() = default;

}  // namespace ageingerrors
}  // namespace korvel
