#include "AgeSizes/Children/VonBertalanffy.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace agesizes {

VonBertalanffy::VonBertalanffy() : GrowthCurve(KORVEL_ORIGIN()) {
  parameters_.Bind<adouble>("linf", &linf_,
                            "The mean size that the fish approach with age, above 0: the mean size at age a is linf (1 "
                            "- exp(-k (a - t0))), 0 before t0");
  parameters_.Bind<adouble>("k", &k_, "The rate at which the mean size approaches linf, per year of age, above 0");
  parameters_.Bind<adouble>("t0", &t0_, "The age at which the curve gives a mean size of 0");
  BindSizeWeight();

  const base::Range positive = base::Range::Above(0.0, "cannot be less than or equal to 0.0");
  RegisterAsEstimable("linf", &linf_, positive);
  RegisterAsEstimable("k", &k_, positive);
  RegisterAsEstimable("t0", &t0_);
}

void VonBertalanffy::DoValidate() {
  if (const std::string* refusal = RangeRefusal("linf", linf_.value()))
    LOG_FATAL_P("linf") << "(" << linf_.value() << ") " << *refusal;
  if (const std::string* refusal = RangeRefusal("k", k_.value()))
    LOG_FATAL_P("k") << "(" << k_.value() << ") " << *refusal;
}

bool VonBertalanffy::CanCache(unsigned age, const adouble& proportion) const {
  return !(Exponent(age, proportion) > 10.0);
}

adouble VonBertalanffy::Exponent(unsigned age, const adouble& proportion) const {
  adouble fractional_age = static_cast<double>(age) + proportion;
  return -k_ * (fractional_age - t0_);
}

adouble VonBertalanffy::SizeAt(unsigned age, const adouble& proportion) const {
  adouble exponent = Exponent(age, proportion);
  if (exponent > 10.0) {
    LOG_FATAL() << "Fatal error in age-size relationship: exp(-k*(age-t0)) is enormous. The k or t0 parameters are "
                   "probably wrong.";
  }
  adouble size = linf_ * (1.0 - exp(exponent));
  // Before t0 the curve is negative; such fish have no length yet.
  if (size < 0.0) return 0.0;
  return size;
}

adouble VonBertalanffy::WeightAt(unsigned age, const adouble& size) const {
  // by_length turns cv into a spread in length per year of age; at age 0 there is no year to divide by, so the
  // cv is handed on unchanged.
  if (!by_length_ || age == 0) return size_weight_->mean_weight(size, spread_, cv_);
  adouble cv = (1.0 / age) * (size * cv_);
  return size_weight_->mean_weight(size, spread_, cv);
}

}  // namespace agesizes
}  // namespace korvel
