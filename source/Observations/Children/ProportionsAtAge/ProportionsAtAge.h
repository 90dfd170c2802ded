// What both proportions-at-age observations share: one year's observed age composition per category collection,
// compared after the model years with the expected numbers at age, selected and then divided by their total.
#ifndef KORVEL_OBSERVATIONS_CHILDREN_PROPORTIONSATAGE_PROPORTIONSATAGE_H_
#define KORVEL_OBSERVATIONS_CHILDREN_PROPORTIONSATAGE_PROPORTIONSATAGE_H_

#include "Utilities/Types.h"

#include <memory>
#include <string>
#include <vector>

#include "Observations/Observation.h"
#include "Partition/Accessors/Cached/CombinedCategories.h"
#include "Partition/Accessors/CombinedCategories.h"

namespace korvel {
namespace observations {

class ProportionsAtAge : public Observation {
 public:
  ~ProportionsAtAge() override;

  // Snapshots the collections' categories just before the observed block or process.
  void PreExecute() override;
  // The expected numbers in each age cell of each collection, saved as comparisons of the current year.
  void Execute() override;
  // Turns the year's expected numbers into proportions, then scores them or simulates observed values.
  void CalculateScore() override;
  bool HasYear(unsigned year) const override { return year == year_; }

  unsigned year() const { return year_; }

 protected:
  // Binds the keywords of every proportions-at-age observation after those of the base.
  ProportionsAtAge();

  void DoValidate() override;
  // Makes the partition accessors and pairs every category with its selectivity; the concrete kinds then set the
  // proportion and subscribe.
  void DoBuild() override;
  void DoReset() override {}

  // The one year.
  std::vector<unsigned> ObservedYears() const override { return {year_}; }

  unsigned year_ = 0;
  unsigned min_age_ = 0;
  unsigned max_age_ = 0;
  bool age_plus_ = true;
  // The number of age cells per collection.
  unsigned age_spread_ = 0;
  adouble delta_ = 1e-11;
  std::vector<std::string> obs_;
  adouble tolerance_ = 0.001;
  adouble process_error_ = 0.0;
  std::string ageing_error_label_;
  // By collection, then by age cell (age - min_age_).
  std::vector<std::vector<adouble>> proportions_;
  std::vector<adouble> error_values_;
  std::vector<std::vector<adouble>> error_values_by_collection_;
  std::shared_ptr<partition::accessors::cached::CombinedCategories> cached_partition_;
  std::shared_ptr<partition::accessors::CombinedCategories> partition_;

 private:
  // Steps of DoValidate, whose faults they raise for caller: the checks of the error values that the likelihood
  // needs, and the observed values converted into proportions_ by collection, scaled to sum to 1 where they are off
  // by more than the tolerance.
  void CheckErrorValues(const utilities::logging::Origin& caller) const;
  void ReadProportions(const utilities::logging::Origin& caller);

  // Category k of collection c is weighted by category_selectivities_[c][k].
  std::vector<std::vector<Selectivity*>> category_selectivities_;
  // The expected numbers of one collection, kept between executions so that an execution allocates nothing.
  std::vector<adouble> expected_values_;
};

}  // namespace observations
}  // namespace korvel

#endif  // KORVEL_OBSERVATIONS_CHILDREN_PROPORTIONSATAGE_PROPORTIONSATAGE_H_
