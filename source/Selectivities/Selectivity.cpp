/*
 * Every selectivity curve shares this base, which keeps its values in a cache with one entry per
 * model age. Validate populates the parameters, and Build then calls Reset, which sizes the cache
 * before the curve's DoReset fills it. GetResult reads the cache, and any age outside it gets a
 * separate entry that stays 0. RefreshDerivedValues recomputes the cache and then has each
 * registered user recompute whatever it derived from the curve.
 */
#include "Selectivities/Selectivity.h"

#include <algorithm>
#include <utility>

#include "Estimates/Manager.h"
#include "Model/Model.h"
#include "Profiles/Manager.h"
#include "Projects/Manager.h"

namespace korvel {

Selectivity::Selectivity(std::shared_ptr<Model> model) : model_(std::move(model)) {
  parameters_.Bind<std::string>(
      "label", &label_, "The selectivity's name, by which processes, observations and derived quantities refer to it");
  parameters_.Bind<std::string>("type", &type_,
                                "The shape of the curve, one of the sub-types that korvel -q selectivity lists");
}

void Selectivity::Validate() {
  parameters_.Populate();
  DoValidate();
}

void Selectivity::Build() {
  Reset();
  // This is asked only here, after the first Reset, so IsOneAtEveryAge stays false until build.
  one_at_every_age_ = StaysOneAtEveryAge();
}

// Each check matches by address, so only a value written through this exact pointer counts.
bool Selectivity::WrittenDuringRun(const adouble* value) {
  if (estimates::Manager::Instance().EstimateOf(value)) return true;
  for (const std::shared_ptr<Profile>& profile : profiles::Manager::Instance().objects()) {
    if (profile->target() == value) return true;
  }
  for (const std::shared_ptr<Project>& project : projects::Manager::Instance().objects()) {
    if (project->Writes(value)) return true;
  }
  return false;
}

const std::string* Selectivity::FirstRefusal(const std::string& keyword, const std::vector<adouble>& values,
                                             std::size_t* position) const {
  // When no value is refused, position is left as it was.
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (const std::string* refusal = RangeRefusal(keyword, values[i].value())) {
      *position = i;
      return refusal;
    }
  }
  return nullptr;
}

void Selectivity::Reset() {
  // The cache must be sized first, since StoreEveryAge and value_at index into it.
  PrepareCache();
  DoReset();
}

void Selectivity::RefreshDerivedValues() {
  Reset();
  // Users run only after the cache is recomputed, so they read the new values.
  for (base::Object* user : caching_users_) user->RefreshDerivedValues();
}

void Selectivity::AddCachingUser(base::Object& user) {
  if (std::find(caching_users_.begin(), caching_users_.end(), &user) == caching_users_.end())
    caching_users_.push_back(&user);
}

const adouble& Selectivity::GetResult(unsigned age) {
  // Ages below the first wrap round to a large index, so one comparison covers both ends of the range.
  unsigned index = age - first_age_;
  if (index < values_.size()) return values_[index];
  return ResultOutsideCache(age);
}

void Selectivity::PrepareCache() {
  unsigned first_age = model_->min_age();
  unsigned age_spread = model_->age_spread();
  // If the ages are unchanged, the entries are kept, because clearing would invalidate references
  // that GetResult has already handed out.
  if (first_age == first_age_ && values_.size() == age_spread) return;

  first_age_ = first_age;
  values_.clear();
  values_.reserve(age_spread);
  for (unsigned i = 0; i < age_spread; ++i) values_.emplace_back(0.0);
}

const adouble& Selectivity::ResultOutsideCache(unsigned age) {
  auto entry = values_outside_range_.find(age);
  // Map entries do not move as others are added, so returned references stay valid.
  if (entry == values_outside_range_.end()) entry = values_outside_range_.emplace(age, 0.0).first;
  return entry->second;
}

}  // namespace korvel
