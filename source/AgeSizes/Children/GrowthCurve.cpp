/*
 * Fills a cache, at build, with the size and weight of every model age in every time step, using
 * the concrete curve's SizeAt and WeightAt. The cache stores them as plain numbers and copies the
 * weights into active values at build and at each reset. The accessors look up the running time
 * step and the age in that cache. They compute a value on the spot only for an age that CanCache
 * refused or that lies outside the model's ages.
 */
#include "AgeSizes/Children/GrowthCurve.h"

#include "Model/Model.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "SizeWeights/Manager.h"
#include "TimeSteps/Manager.h"

namespace korvel {
namespace agesizes {

GrowthCurve::GrowthCurve(utilities::logging::Origin origin) : origin_(origin) {}

void GrowthCurve::BindSizeWeight() {
  parameters_.Bind<std::string>(
      "size_weight", &size_weight_label_,
      "The label of the size-weight relationship that turns the mean sizes into mean weights");
  // cv defaults to 0 and is the only keyword bound here that is registered as estimable.
  parameters_.Bind<adouble>("cv", &cv_, kCvDescription, 0.0);
  parameters_.Bind<std::string>("distribution", &distribution_, kDistributionDescription, "normal");
  parameters_.Bind<bool>("by_length", &by_length_,
                         "For von_bertalanffy, true makes the cv at age a (above 0) cv x the mean size at a / a, and "
                         "false leaves it cv; the schnute curve ignores it",
                         true);
  RegisterAsEstimable("cv", &cv_);
}

void GrowthCurve::DoBuild() {
  size_weight_ = sizeweights::Manager::Instance().GetSizeWeight(size_weight_label_);
  if (!size_weight_) {
    // The message is built from the label that was sought and the manager's known labels.
    LOG_FATAL_P_FOR(origin_, "size_weight")
        << ObjectsFinder::NamesNo("size weight", size_weight_label_, sizeweights::Manager::Instance().labels());
  }
  // Settled before the cache is filled, since the children's WeightAt reads spread_.
  spread_ = SizeWeight::SpreadOf(distribution_);
  CacheByTimeStep();
}

adouble GrowthCurve::mean_size(unsigned, unsigned age) const {
  unsigned step = 0;
  unsigned index = 0;
  if (CachedAt(age, step, index)) return sizes_by_time_step_[step][index];
  return SizeAt(age, time_step_proportion());
}

const adouble* GrowthCurve::mean_weights(unsigned year) const {
  // Without a time-step manager, step 0 is used.
  const unsigned step = time_steps_ == nullptr ? 0 : time_steps_->current_time_step();
  // Only a time step whose every model age is cached can hand out its whole row of weights.
  if (step < every_age_cached_.size() && every_age_cached_[step]) return held_weights_[step].data();
  // An age the cache lacks ends the run when its weight is asked for.
  return AgeSize::mean_weights(year);
}

const adouble& GrowthCurve::mean_weight(unsigned, unsigned age) const {
  unsigned step = 0;
  unsigned index = 0;
  if (CachedAt(age, step, index)) return held_weights_[step][index];
  // Kept in a member so that the returned reference outlives this call; the next uncached call
  // overwrites it.
  uncached_weight_ = WeightAt(age, SizeAt(age, time_step_proportion()));
  return uncached_weight_;
}

void GrowthCurve::CacheByTimeStep() {
  const std::shared_ptr<Model>& model = Model::Instance();
  time_steps_ = &timesteps::Manager::Instance();
  cache_min_age_ = model->min_age();
  cache_ages_ = model->age_spread();
  // One row per time step proportion, each sized to the model's age spread.
  sizes_by_time_step_.resize(time_step_proportions_.size());
  weights_by_time_step_.resize(time_step_proportions_.size());
  cached_by_time_step_.resize(time_step_proportions_.size());
  every_age_cached_.assign(time_step_proportions_.size(), 1);
  for (unsigned step = 0; step < time_step_proportions_.size(); ++step) {
    std::vector<double>& sizes = sizes_by_time_step_[step];
    std::vector<double>& weights = weights_by_time_step_[step];
    std::vector<char>& cached = cached_by_time_step_[step];
    sizes.assign(cache_ages_, 0.0);
    weights.assign(cache_ages_, 0.0);
    cached.assign(cache_ages_, 0);
    for (unsigned i = 0; i < cache_ages_; ++i) {
      unsigned age = cache_min_age_ + i;
      // A refused age leaves its size, weight and flag at 0, and marks the whole step as
      // incomplete for mean_weights.
      if (!CanCache(age, time_step_proportions_[step])) {
        every_age_cached_[step] = 0;
        continue;
      }
      // Worked out on active numbers, as an uncached age is, so that both give the same values.
      adouble size = SizeAt(age, time_step_proportions_[step]);
      // Only plain values are stored; HoldWeights turns the weights back into active values.
      sizes[i] = size.value();
      weights[i] = WeightAt(age, size).value();
      cached[i] = 1;
    }
  }
  HoldWeights();
}

void GrowthCurve::HoldWeights() {
  held_weights_.resize(weights_by_time_step_.size());
  for (std::size_t step = 0; step < weights_by_time_step_.size(); ++step) {
    const std::vector<double>& weights = weights_by_time_step_[step];
    std::vector<adouble>& held = held_weights_[step];
    held.resize(weights.size());
    for (std::size_t i = 0; i < weights.size(); ++i) held[i] = weights[i];
  }
}

bool GrowthCurve::CachedAt(unsigned age, unsigned& step, unsigned& index) const {
  // The second test runs only once age >= cache_min_age_, so the unsigned subtraction cannot wrap;
  // with min age 1 and 20 ages, age 21 gives 20 and is not cached.
  if (age < cache_min_age_ || age - cache_min_age_ >= cache_ages_) return false;
  step = time_steps_->current_time_step();
  index = age - cache_min_age_;
  // A step beyond the cache's rows counts as not cached.
  return step < cached_by_time_step_.size() && cached_by_time_step_[step][index];
}

}  // namespace agesizes
}  // namespace korvel
