#include "Selectivities/Children/AgeRangeValues.h"

namespace korvel {
namespace selectivities {

AgeRangeValues::AgeRangeValues(std::shared_ptr<Model> model, const std::string& l_description,
                               const std::string& h_description, const base::Range& v_range)
    : Selectivity(model) {
  parameters_.Bind<unsigned>("l", &l_, l_description);
  parameters_.Bind<unsigned>("h", &h_, h_description);
  parameters_.Bind<adouble>("v", &v_, "V", parameterlist::Presence::kRequired);
  RegisterAsEstimable("v", &v_, Estimable::kNotYears, v_range);
}

}  // namespace selectivities
}  // namespace korvel
