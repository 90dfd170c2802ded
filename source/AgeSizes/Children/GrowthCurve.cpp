#include "AgeSizes/Children/GrowthCurve.h"

#include "Model/Model.h"
#include "SizeWeights/Manager.h"
#include "TimeSteps/Manager.h"

namespace korvel {
namespace agesizes {

GrowthCurve::GrowthCurve(utilities::logging::Origin origin) : origin_(origin) {}

void GrowthCurve::BindSizeWeight() {
  parameters_.Bind<std::string>("size_weight", &size_weight_label_, "TBA");
  parameters_.Bind<adouble>("cv", &cv_, "TBA", 0.0);
  parameters_.Bind<std::string>("distribution", &distribution_, "TBA", "normal");
  parameters_.Bind<bool>("by_length", &by_length_, "TBA", true);
  RegisterAsEstimable("cv", &cv_);
}

void GrowthCurve::DoBuild() {
  size_weight_ = sizeweights::Manager::Instance().GetSizeWeight(size_weight_label_);
  if (!size_weight_) {
    LOG_FATAL_P_FOR(origin_, "size_weight")
        << "(" << size_weight_label_ << ") could not be found. Have you defined it?";
  }
  spread_ = SizeWeight::SpreadOf(distribution_);
  CacheByTimeStep();
}

adouble GrowthCurve::mean_size(unsigned, unsigned age) const {
  const adouble* cached = cached_size(age);
  return cached != nullptr ? *cached : SizeAt(age, time_step_proportion());
}

adouble GrowthCurve::mean_weight(unsigned, unsigned age) const {
  const adouble* cached = cached_weight(age);
  return cached != nullptr ? *cached : WeightAt(age, SizeAt(age, time_step_proportion()));
}

void GrowthCurve::CacheByTimeStep() {
  const std::shared_ptr<Model>& model = Model::Instance();
  cache_min_age_ = model->min_age();
  cache_ages_ = model->age_spread();
  sizes_by_time_step_.resize(time_step_proportions_.size());
  weights_by_time_step_.resize(time_step_proportions_.size());
  cached_by_time_step_.resize(time_step_proportions_.size());
  for (unsigned step = 0; step < time_step_proportions_.size(); ++step) {
    std::vector<adouble>& sizes = sizes_by_time_step_[step];
    std::vector<adouble>& weights = weights_by_time_step_[step];
    std::vector<char>& cached = cached_by_time_step_[step];
    sizes.resize(cache_ages_);
    weights.resize(cache_ages_);
    cached.assign(cache_ages_, 0);
    for (unsigned i = 0; i < cache_ages_; ++i) {
      unsigned age = cache_min_age_ + i;
      if (!CanCache(age, time_step_proportions_[step])) continue;
      sizes[i] = SizeAt(age, time_step_proportions_[step]);
      weights[i] = WeightAt(age, sizes[i]);
      cached[i] = 1;
    }
  }
}

const adouble* GrowthCurve::cached_size(unsigned age) const {
  if (age < cache_min_age_ || age - cache_min_age_ >= cache_ages_) return nullptr;
  unsigned step = timesteps::Manager::Instance().current_time_step();
  if (step >= cached_by_time_step_.size() || !cached_by_time_step_[step][age - cache_min_age_]) return nullptr;
  return &sizes_by_time_step_[step][age - cache_min_age_];
}

const adouble* GrowthCurve::cached_weight(unsigned age) const {
  const adouble* size = cached_size(age);
  return size == nullptr
             ? nullptr
             : &weights_by_time_step_[timesteps::Manager::Instance().current_time_step()][age - cache_min_age_];
}

}  // namespace agesizes
}  // namespace korvel
