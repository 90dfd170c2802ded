// The base of every selectivity curve: a value per age, cached at every build and reset for the model's ages.
#ifndef KORVEL_SELECTIVITIES_SELECTIVITY_H_
#define KORVEL_SELECTIVITIES_SELECTIVITY_H_

#include "Utilities/Types.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BaseClasses/Object.h"

namespace korvel {

class Model;

class Selectivity : public base::Object {
 public:
  // Binds the keywords every curve accepts: label and type.
  explicit Selectivity(std::shared_ptr<Model> model);
  ~Selectivity() override = default;

  // Populates the parameters, then runs the curve's own checks.
  void Validate();
  // Fills the cache for the first time and decides whether the curve is 1 at every age for the whole run. The
  // selectivities build after the estimates, the profiles and the projects, every object that may write a value of
  // the curve (a value file writes estimates alone), and after the objects that use them.
  void Build();
  // Recomputes the cached value of every model age from the current parameter values.
  virtual void Reset();
  // The cached value at age. An age the cache does not hold (outside the model's ages, or before the first build)
  // gains an entry of 0, which stays until a reset computes that age. The reference stays valid while the model's
  // ages stay as they were at the first build.
  virtual const adouble& GetResult(unsigned age);
  // True when the curve is 1 at every age and nothing writes a value of it during the run, so that a caller may leave
  // out a multiplication by it; false until the curve has built, so that a user reads it as it runs, not as it builds.
  bool IsOneAtEveryAge() const { return one_at_every_age_; }
  // Recomputes the cache, then has every user that keeps values worked out from the curve work them out again.
  void RefreshDerivedValues() override;
  // A user that keeps values worked out from the curve between resets, to be refreshed with it; each user once.
  void AddCachingUser(base::Object& user);

 protected:
  virtual void DoValidate() = 0;
  // True when the curve's values stay 1 at every age whatever the run does; asked once, when the curve builds.
  virtual bool StaysOneAtEveryAge() const { return false; }
  // True when an estimate, a profile or a project writes the value during the run.
  static bool WrittenDuringRun(const adouble* value);
  // The refusal of the first of the values of the estimable keyword outside its range, with its position; null when
  // all are within it.
  const std::string* FirstRefusal(const std::string& keyword, const std::vector<adouble>& values,
                                  std::size_t* position) const;
  // Stores the curve's values through value_at for the ages it computes; ages it leaves alone keep their entry.
  virtual void DoReset() = 0;

  // The cache entry of a model age; only for ages from the model's min_age to max_age, once the cache is sized.
  adouble& value_at(unsigned age) { return values_[age - first_age_]; }
  // Stores formula(age) at every model age, in increasing order of age.
  template <typename Formula>
  void StoreEveryAge(Formula formula) {
    for (unsigned i = 0; i < values_.size(); ++i) values_[i] = formula(first_age_ + i);
  }

  std::shared_ptr<Model> model_;

 private:
  // Sizes the cache to the model's ages the first time; later resets keep the same entries.
  void PrepareCache();
  const adouble& ResultOutsideCache(unsigned age);

  // Values of the model's ages, position age - first_age_.
  std::vector<adouble> values_;
  // Entries of the ages read outside the model's range (or before the cache was sized), each 0.
  std::map<unsigned, adouble> values_outside_range_;
  unsigned first_age_ = 0;
  bool one_at_every_age_ = false;
  // Owned by their managers, which outlive every run.
  std::vector<base::Object*> caching_users_;
};

}  // namespace korvel

#endif  // KORVEL_SELECTIVITIES_SELECTIVITY_H_
