/*
 * Binds the parameters l, h and v that every curve given as a list of values between two ages
 * shares, using the describing words the derived curve passes in, and registers v as estimable so
 * that each element is accepted only within the curve's own range.
 */
#include "Selectivities/Children/AgeRangeValues.h"

namespace korvel {
namespace selectivities {

AgeRangeValues::AgeRangeValues(std::shared_ptr<Model> model, const std::string& l_description,
                               const std::string& h_description, const base::Range& v_range)
    : Selectivity(model) {
  parameters_.Bind<unsigned>("l", &l_, l_description);
  parameters_.Bind<unsigned>("h", &h_, h_description);
  parameters_.Bind<adouble>("v", &v_,
                            "The values for the ages from l: for increasing h - l + 1 shares, 0 to 1 (the first the "
                            "value at l); for all_values_bounded the h - l values at the ages l to h - 1",
                            parameterlist::Presence::kRequired);
  RegisterAsEstimable("v", &v_, Estimable::kNotYears, v_range);
}

}  // namespace selectivities
}  // namespace korvel
