// What abundance and biomass observations share: per year and per category collection, the selected numbers at
// age (for biomass also weighed) summed and scaled by the catchability, scored or simulated in one likelihood call.
#ifndef KORVEL_OBSERVATIONS_CHILDREN_INDEXOBSERVATION_INDEXOBSERVATION_H_
#define KORVEL_OBSERVATIONS_CHILDREN_INDEXOBSERVATION_INDEXOBSERVATION_H_

#include "Utilities/Types.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "Observations/Observation.h"
#include "Partition/Accessors/Cached/CombinedCategories.h"
#include "Partition/Accessors/CombinedCategories.h"
#include "Selectivities/SelectedWeights.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {

class Catchability;

namespace observations {

class IndexObservation : public Observation {
 public:
  ~IndexObservation() override;

  // Snapshots the collections' categories just before the observed part of the year.
  void PreExecute() override;
  // Expected values of the current year from the snapshot and the partition, then scores or simulated values.
  void Execute() override;
  // Nothing is left for the end of the run: each year is scored as it executes.
  void CalculateScore() override {}
  bool HasYear(unsigned year) const override;

  const std::vector<unsigned>& years() const { return years_; }

 protected:
  // origin is the concrete class's, which its messages name; observation_name ends the message about an unsupported
  // likelihood; weigh_by_mean_weight turns numbers into biomass.
  IndexObservation(utilities::logging::Origin origin, const char* observation_name, bool weigh_by_mean_weight);

  void DoValidate() override;
  // Resolves the catchability, makes the partition accessors and pairs every category with its selectivity.
  void DoBuild() override;
  void DoReset() override;

  std::vector<unsigned> ObservedYears() const override { return years_; }
  // A selectivity's products with the mean weights are worked out again after a project changed it.
  void RefreshDerivedValues() override { DoReset(); }

  std::vector<unsigned> years_;
  // The observed values: entry y for years_[y], one value per category collection in collection order.
  std::vector<std::vector<adouble>> observed_values_;
  // The error values, laid out as observed_values_.
  std::vector<std::vector<adouble>> error_values_by_year_;
  std::vector<adouble> error_values_;
  std::string catchability_label_;
  std::shared_ptr<Catchability> catchability_;
  adouble delta_ = 1e-10;
  adouble process_error_ = 0.0;
  std::shared_ptr<partition::accessors::cached::CombinedCategories> cached_partition_;
  std::shared_ptr<partition::accessors::CombinedCategories> partition_;
  // The observed values as written, year by year, each year's values in collection order.
  std::vector<std::string> obs_;

 private:
  // The position in years_ of the model year being run; a year without data is a coding error, since the
  // observation is subscribed only in its own years.
  std::size_t YearIndex(unsigned year) const;
  // Checks that the partition (and the snapshot, when taken) holds a collection for each of the year's observed
  // values.
  void CheckCollections(unsigned year, std::size_t collection_count, bool with_snapshot) const;
  // Sums what the observation sees of collection c in the partition as it stands into total: the numbers at age
  // weighted by the selectivity (for biomass by the selectivity times the mean weight), or with a snapshot, the
  // sizes of their changes since it was taken, weighted alike.
  void SumSeen(std::size_t c, unsigned year,
               const partition::accessors::cached::CombinedCategories::Collection* snapshot, adouble& total);
  // Saves the year's comparisons, the expected values, the observed values and the scores (when given) as they
  // stand.
  void SaveComparisons(const std::vector<adouble>& observed, const std::vector<adouble>& error_values,
                       const std::vector<adouble>* scores);

  utilities::logging::Origin origin_;
  const char* observation_name_;
  bool weigh_by_mean_weight_;
  // Category j of collection c takes category_selectivities_[selectivity_offsets_[c] + j].
  std::vector<unsigned> selectivity_offsets_;
  // By category; numbers are not multiplied by one that is 1 at every age (Selectivity::IsOneAtEveryAge).
  std::vector<Selectivity*> category_selectivities_;
  // By category, for biomass: the selectivity times the mean weights.
  std::vector<SelectedWeights> selected_weights_;
  // year_indexes_[year - first_model_year_] is the position of the year in years_, or kNoData.
  static constexpr std::size_t kNoData = static_cast<std::size_t>(-1);
  unsigned first_model_year_ = 0;
  std::vector<std::size_t> year_indexes_;
  // The lists handed to the likelihood, kept between executions so that an execution allocates nothing: the
  // process error of every collection, the expected values, the drawn values of a simulation and the scores.
  std::vector<adouble> process_errors_;
  std::vector<adouble> expected_;
  // At a time step: the sum of each collection before the block.
  std::vector<adouble> before_;
  std::vector<adouble> simulated_;
  std::vector<adouble> year_scores_;
};

}  // namespace observations
}  // namespace korvel

#endif  // KORVEL_OBSERVATIONS_CHILDREN_INDEXOBSERVATION_INDEXOBSERVATION_H_
