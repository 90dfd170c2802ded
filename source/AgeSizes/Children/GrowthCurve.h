// What the growth curves share: a size at every fractional age from the curve's own parameters, weighed by a
// size-weight relationship with a cv and a distribution, and the sizes and weights of every model age in every
// time step worked out once when the curve builds, since they depend on neither the year nor the partition, and no
// estimate or project can reach an age size.
#ifndef KORVEL_AGESIZES_CHILDREN_GROWTHCURVE_H_
#define KORVEL_AGESIZES_CHILDREN_GROWTHCURVE_H_

#include "Utilities/Types.h"

#include <memory>
#include <string>
#include <vector>

#include "AgeSizes/AgeSize.h"
#include "SizeWeights/SizeWeight.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace timesteps {
class Manager;
}

namespace agesizes {

class GrowthCurve : public AgeSize {
 public:
  ~GrowthCurve() override = default;

  // From the cache, or computed when the cache could not hold the age (the computation then ends the run).
  adouble mean_size(unsigned year, unsigned age) const override;
  const adouble& mean_weight(unsigned year, unsigned age) const override;
  const adouble* mean_weights(unsigned year) const override;

 protected:
  // origin is the concrete curve's, which its messages name.
  explicit GrowthCurve(utilities::logging::Origin origin);
  // Binds size_weight, cv, distribution and by_length and registers cv; called by the curve after binding its
  // own keywords, which the query output lists first.
  void BindSizeWeight();
  // Resolves the size weight, then fills the cache.
  void DoBuild() override;
  // The held weights are set again from the cache, so that no tape reads a value that an earlier tape left.
  void DoReset() override { HoldWeights(); }

  // The size at age + proportion, and the weight of that size at the age.
  virtual adouble SizeAt(unsigned age, const adouble& proportion) const = 0;
  virtual adouble WeightAt(unsigned age, const adouble& size) const = 0;
  // False for an age and time step whose size would end the run: it is then computed, and the run ended, only
  // if the iteration asks for it.
  virtual bool CanCache(unsigned, const adouble&) const { return true; }

  std::string size_weight_label_;
  adouble cv_;
  std::string distribution_;
  // Only von Bertalanffy reads it; Schnute accepts it too.
  bool by_length_ = true;
  std::shared_ptr<SizeWeight> size_weight_;
  // distribution_ as the size weight reads it, settled once while building.
  SizeWeight::Spread spread_ = SizeWeight::Spread::kIgnored;

 private:
  // The sizes and weights of every model age in every time step, from the current parameter values.
  void CacheByTimeStep();
  // Copies the cached weights into the active values that mean_weight hands out.
  void HoldWeights();
  // The position of the age in the running time step's cache; false when the age is not cached.
  bool CachedAt(unsigned age, unsigned& step, unsigned& index) const;

  utilities::logging::Origin origin_;
  const timesteps::Manager* time_steps_ = nullptr;
  unsigned cache_min_age_ = 0;
  unsigned cache_ages_ = 0;
  std::vector<std::vector<double>> sizes_by_time_step_;
  std::vector<std::vector<double>> weights_by_time_step_;
  std::vector<std::vector<char>> cached_by_time_step_;
  // Whether the cache holds every model age of the time step.
  std::vector<char> every_age_cached_;
  std::vector<std::vector<adouble>> held_weights_;
  // The weight of an age the cache does not hold, for the moment between its computation and its use.
  mutable adouble uncached_weight_;
};

}  // namespace agesizes
}  // namespace korvel

#endif  // KORVEL_AGESIZES_CHILDREN_GROWTHCURVE_H_
