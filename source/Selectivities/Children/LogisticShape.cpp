#include "Selectivities/Children/LogisticShape.h"

#include <sstream>

namespace korvel {
namespace selectivities {

LogisticShape::LogisticShape(std::shared_ptr<Model> model, const std::string& ato95_description) : Selectivity(model) {
  parameters_.Bind<adouble>("a50", &a50_, "A50");
  parameters_.Bind<adouble>("ato95", &ato95_, ato95_description);
  parameters_.Bind<adouble>("alpha", &alpha_, "Alpha", 1.0);
  RegisterAsEstimable("a50", &a50_);
  RegisterAsEstimable("ato95", &ato95_);
  RegisterAsEstimable("alpha", &alpha_);
}

std::string LogisticShape::ParameterError() const {
  std::ostringstream error;
  if (alpha_ <= 0.0)
    error << parameters_.location("alpha") << ": alpha (" << alpha_.value() << ") cannot be less than or equal to 0.0";
  else if (ato95_ <= 0.0)
    error << parameters_.location("ato95") << ": ato95 (" << ato95_.value() << ") cannot be less than or equal to 0.0";
  return error.str();
}

}  // namespace selectivities
}  // namespace korvel
