#include "AgeSizes/Children/VonBertalanffy.h"

#include "SizeWeights/Manager.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace agesizes {

VonBertalanffy::VonBertalanffy() {
  parameters_.Bind<adouble>("linf", &linf_, "TBA");
  parameters_.Bind<adouble>("k", &k_, "TBA");
  parameters_.Bind<adouble>("t0", &t0_, "TBA");
  parameters_.Bind<std::string>("size_weight", &size_weight_label_, "TBA");
  parameters_.Bind<adouble>("cv", &cv_, "TBA", 0.0);
  parameters_.Bind<std::string>("distribution", &distribution_, "TBA", "normal");
  parameters_.Bind<bool>("by_length", &by_length_, "TBA", true);

  RegisterAsEstimable("linf", &linf_);
  RegisterAsEstimable("k", &k_);
  RegisterAsEstimable("t0", &t0_);
  RegisterAsEstimable("cv", &cv_);
}

void VonBertalanffy::DoValidate() {
  if (linf_ <= 0.0) LOG_FATAL_P("linf") << "(" << linf_ << ") cannot be less than or equal to 0.0";
  if (k_ <= 0.0) LOG_FATAL_P("k") << "(" << k_ << ") cannot be less than or equal to 0.0";
}

void VonBertalanffy::DoBuild() {
  size_weight_ = sizeweights::Manager::Instance().GetSizeWeight(size_weight_label_);
  if (!size_weight_) {
    LOG_FATAL_P("size_weight") << "(" << size_weight_label_ << ") could not be found. Have you defined it?";
  }
  spread_ = SizeWeight::SpreadOf(distribution_);
  CacheByTimeStep();
}

adouble VonBertalanffy::mean_size(unsigned, unsigned age) const {
  const adouble* cached = cached_size(age);
  return cached != nullptr ? *cached : SizeAt(age, time_step_proportion());
}

adouble VonBertalanffy::mean_weight(unsigned, unsigned age) const {
  const adouble* cached = cached_weight(age);
  return cached != nullptr ? *cached : WeightAt(age, SizeAt(age, time_step_proportion()));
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
