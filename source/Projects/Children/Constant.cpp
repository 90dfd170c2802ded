#include "Projects/Children/Constant.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace projects {

Constant::Constant() { parameters_.Bind<adouble>("value", &value_, "Value to assign to estimable"); }

void Constant::DoUpdate() {
  LOG_INFO() << "Setting Value to: " << value_;
  Apply(value_, "value");
}

}  // namespace projects
}  // namespace korvel
