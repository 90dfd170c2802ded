#include "AgeSizes/Children/Schnute.h"

#include "SizeWeights/Manager.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace agesizes {

Schnute::Schnute() {
  parameters_.Bind<adouble>("y1", &y1_, "TBA");
  parameters_.Bind<adouble>("y2", &y2_, "TBA");
  parameters_.Bind<adouble>("tau1", &tau1_, "TBA");
  parameters_.Bind<adouble>("tau2", &tau2_, "TBA");
  parameters_.Bind<adouble>("a", &a_, "TBA");
  parameters_.Bind<adouble>("b", &b_, "TBA");
  parameters_.Bind<std::string>("size_weight", &size_weight_label_, "TBA");
  parameters_.Bind<adouble>("cv", &cv_, "TBA", 0.0);
  parameters_.Bind<std::string>("distribution", &distribution_, "TBA", "normal");
  // Accepted for symmetry with von Bertalanffy; the Schnute mean weight does not read it.
  parameters_.Bind<bool>("by_length", &by_length_, "TBA", true);

  RegisterAsEstimable("y1", &y1_);
  RegisterAsEstimable("y2", &y2_);
  RegisterAsEstimable("tau1", &tau1_);
  RegisterAsEstimable("tau2", &tau2_);
  RegisterAsEstimable("a", &a_);
  RegisterAsEstimable("b", &b_);
  RegisterAsEstimable("cv", &cv_);
}

void Schnute::DoValidate() {
  if (a_ <= 0.0) LOG_FATAL() << parameters_.location("a") << "(" << a_ << ") cannot be less than or equal to 0.0";
  if (b_ < 1.0) LOG_FATAL() << parameters_.location("b") << "(" << b_ << ") cannot be less than 1.0";
  // The growth fraction divides by 1 - exp(-a (tau2 - tau1)), which is 0 when the two ages meet.
  if (tau1_ == tau2_) {
    LOG_FATAL() << parameters_.location("tau2") << "(" << tau2_ << ") cannot be equal to tau1 (" << tau1_ << ")";
  }
}

void Schnute::DoBuild() {
  size_weight_ = sizeweights::Manager::Instance().GetSizeWeight(size_weight_label_);
  if (!size_weight_) {
    LOG_FATAL() << parameters_.location("size_weight") << "(" << size_weight_label_
                << ") could not be found. Have you defined it?";
  }
  CacheByTimeStep();
}

adouble Schnute::mean_size(unsigned, unsigned age) const {
  const adouble* cached = cached_size(age);
  return cached != nullptr ? *cached : SizeAt(age, time_step_proportion());
}

adouble Schnute::mean_weight(unsigned, unsigned age) const {
  const adouble* cached = cached_weight(age);
  return cached != nullptr ? *cached : WeightAt(age, SizeAt(age, time_step_proportion()));
}

adouble Schnute::SizeAt(unsigned age, const adouble& proportion) const {
  adouble fractional_age = static_cast<double>(age) + proportion;
  adouble growth_fraction = (1.0 - exp(-a_ * (fractional_age - tau1_))) / (1.0 - exp(-a_ * (tau2_ - tau1_)));
  adouble y1_power = pow(y1_, b_);
  adouble base = y1_power + (pow(y2_, b_) - y1_power) * growth_fraction;
  // Sizes below 0 are returned as 0. A base at or below 0 gives such a size (or, for a fractional 1/b, no real
  // root at all), so it is caught before the root is taken; a positive base always gives a positive size.
  if (base <= 0.0) return 0.0;
  return pow(base, 1.0 / b_);
}

adouble Schnute::WeightAt(unsigned, const adouble& size) const {
  return size_weight_->mean_weight(size, distribution_, cv_);
}

}  // namespace agesizes
}  // namespace korvel
