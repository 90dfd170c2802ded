/*
 * Binds the value keyword, then writes that one value into the target in each year the project
 * applies to.
 */
#include "Projects/Children/Constant.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace projects {

Constant::Constant() {
  parameters_.Bind<adouble>("value", &value_,
                            "The value set in each projection year: a single value itself, a yearly map at the year, a "
                            "list by one element more for the year");
}

void Constant::DoUpdate() {
  LOG_INFO() << "Setting Value to: " << value_;
  // Apply refuses a value outside the target's accepted range.
  Apply(value_, "value");
}

}  // namespace projects
}  // namespace korvel
