// What both proportions-at-age observations share: one year's observed age composition per category collection,
// compared after the model years with the expected numbers at age, selected and then divided by their total.
#ifndef KORVEL_OBSERVATIONS_CHILDREN_PROPORTIONSATAGE_PROPORTIONSATAGE_H_
#define KORVEL_OBSERVATIONS_CHILDREN_PROPORTIONSATAGE_PROPORTIONSATAGE_H_

#include "Utilities/Types.h"

#include <cstddef>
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
  void DoReset() override { saved_ = 0; }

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
  // Sums what the observation sees of collection c's numbers in the partition as it stands into its age cells,
  // cell_of(j) being cell j, each number weighted by its category's selectivity at its age: the numbers themselves,
  // or with a snapshot, the size of their change since it was taken.
  template <typename CellOf>
  void AddSeenNumbers(std::size_t c, CellOf cell_of,
                      const partition::accessors::cached::CombinedCategories::Collection* snapshot);
  // Checks that the partition (and the snapshot, when taken) holds a collection for each of the observed ones.
  void CheckCollections(bool with_snapshot) const;

  // Steps of DoValidate, whose faults they raise for caller: the checks of the error values that the likelihood
  // needs, and the observed values converted into proportions_ by collection, scaled to sum to 1 where they are off
  // by more than the tolerance.
  void CheckErrorValues(const utilities::logging::Origin& caller) const;
  void ReadProportions(const utilities::logging::Origin& caller);

  // Category k of collection c is weighted by category_selectivities_[c][k], or by nothing where that
  // selectivity is 1 at every age.
  std::vector<std::vector<Selectivity*>> category_selectivities_;
  // At a time step: the cells of every collection before the block, in the order of the comparisons.
  std::vector<adouble> before_;
  // Which cells of a collection a pass over its numbers has written so far.
  std::vector<char> cell_written_;
  // The comparisons of year_ saved in this run of the model.
  std::size_t saved_ = 0;
};

}  // namespace observations
}  // namespace korvel

#endif  // KORVEL_OBSERVATIONS_CHILDREN_PROPORTIONSATAGE_PROPORTIONSATAGE_H_
