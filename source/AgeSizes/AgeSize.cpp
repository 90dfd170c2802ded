#include "AgeSizes/AgeSize.h"

#include "Model/Model.h"
#include "TimeSteps/Manager.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {

AgeSize::AgeSize() {
  parameters_.Bind<std::string>("label", &label_, "Label");
  parameters_.Bind<std::string>("type", &type_, "Type");
  parameters_.Bind<adouble>("time_step_proportions", &time_step_proportions_, "", parameterlist::Presence::kOptional);
}

void AgeSize::Validate() {
  parameters_.Populate();
  DoValidate();
}

void AgeSize::Build() {
  std::size_t time_step_count = Model::Instance()->time_steps().size();
  if (time_step_proportions_.empty()) {
    time_step_proportions_.assign(time_step_count, 0.0);
  } else {
    if (time_step_proportions_.size() != time_step_count) {
      LOG_FATAL_P("time_step_proportions")
          << " size (" << time_step_proportions_.size()
          << "( must match the number of defined time steps for this process (" << time_step_count << ")";
    }
    for (const adouble& proportion : time_step_proportions_) {
      if (proportion < 0.0 || proportion > 1.0) {
        LOG_FATAL_P("time_step_proportions") << " value (" << proportion << ") must be in the range 0.0-1.0";
      }
    }
  }
  DoBuild();
}

const adouble& AgeSize::time_step_proportion() const {
  unsigned time_step = timesteps::Manager::Instance().current_time_step();
  if (time_step >= time_step_proportions_.size()) {
    LOG_CODE_ERROR() << "The age size " << label_ << " has " << time_step_proportions_.size()
                     << " time-step proportions and was asked for the one of time step " << time_step;
  }
  return time_step_proportions_[time_step];
}

}  // namespace korvel

namespace korvel {

void AgeSize::CacheByTimeStep() {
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

adouble AgeSize::SizeAt(unsigned, const adouble&) const {
  LOG_CODE_ERROR() << "The age size " << label_ << " does not compute sizes by time step";
  return 0.0;
}

adouble AgeSize::WeightAt(unsigned, const adouble&) const {
  LOG_CODE_ERROR() << "The age size " << label_ << " does not compute weights by time step";
  return 0.0;
}

const adouble* AgeSize::cached_size(unsigned age) const {
  if (age < cache_min_age_ || age - cache_min_age_ >= cache_ages_) return nullptr;
  unsigned step = timesteps::Manager::Instance().current_time_step();
  if (step >= cached_by_time_step_.size() || !cached_by_time_step_[step][age - cache_min_age_]) return nullptr;
  return &sizes_by_time_step_[step][age - cache_min_age_];
}

const adouble* AgeSize::cached_weight(unsigned age) const {
  const adouble* size = cached_size(age);
  return size == nullptr
             ? nullptr
             : &weights_by_time_step_[timesteps::Manager::Instance().current_time_step()][age - cache_min_age_];
}

}  // namespace korvel
