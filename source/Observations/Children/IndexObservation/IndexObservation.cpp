/*
 * Holds the shared work of index observations, from keyword binding through validation, build and
 * the per-year calculation of expected values and scores. DoValidate lays the observed and error
 * values out per year and category collection. DoBuild then finds the catchability, partition
 * accessors, per-category selectivities and a year-to-position table. In each observed year,
 * PreExecute runs first and Execute second: per collection they sum the selected numbers,
 * optionally weighed, either as the change since a cached snapshot times proportion_ or
 * interpolated from sums taken before the block, and multiply by q. Execute then simulates or
 * scores through the likelihood, and SaveComparisons copies the results for reports.
 */
#include "Observations/Children/IndexObservation/IndexObservation.h"

#include <algorithm>
#include <set>

#include "AgeSizes/AgeSize.h"
#include "Catchabilities/Catchability.h"
#include "Catchabilities/Manager.h"
#include "Categories/Categories.h"
#include "Likelihoods/Likelihood.h"
#include "Model/Model.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Partition/Accessors/Cached/CombinedCategories.h"
#include "Partition/Accessors/CombinedCategories.h"
#include "Partition/Category.h"
#include "Selectivities/Selectivity.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {
namespace observations {

// weigh_by_mean_weight switches SumSeen from plain selected numbers to numbers times mean weight;
// observation_name is passed to the likelihood check.
IndexObservation::IndexObservation(utilities::logging::Origin origin, const char* observation_name,
                                   bool weigh_by_mean_weight)
    : origin_(origin), observation_name_(observation_name), weigh_by_mean_weight_(weigh_by_mean_weight) {
  parameters_.Bind<std::string>(
      "catchability", &catchability_label_,
      "The label of the catchability whose q scales the expected values to the observed index");
  parameters_.Bind<std::string>(
      "obs", &obs_, "The observed index, above 0: for each of the years in turn, one value per category collection",
      parameterlist::Presence::kRequired);
  parameters_.Bind<unsigned>("years", &years_, "The years observed, each once", parameterlist::Presence::kRequired);
  parameters_.Bind<adouble>("error_value", &error_values_,
                            "The cv of the observed values, above 0: one for all, or one per obs value",
                            parameterlist::Presence::kRequired);
  parameters_.Bind<adouble>(
      "delta", &delta_,
      "A small value (0 or more) that keeps an expected value, or the normal's standard deviation, near 0 out of a "
      "logarithm or a divisor: a value x below delta counts as delta / (2 - x / delta)",
      1e-10);
  parameters_.Bind<adouble>(
      "process_error", &process_error_,
      "A cv (0 or more) added to every error value in quadrature, sqrt(error_value^2 + process_error^2); 0 adds none",
      0.0);
}

IndexObservation::~IndexObservation() = default;

// Reads only the listed years, so it works before DoBuild fills year_indexes_.
bool IndexObservation::HasYear(unsigned year) const {
  return std::find(years_.begin(), years_.end(), year) != years_.end();
}

void IndexObservation::DoValidate() {
  if (utilities::Logging::DebugEnabled()) KORVEL_LOG_RECORD_FOR(kTrace, origin_);

  if (delta_ < 0.0) LOG_FATAL_P_FOR(origin_, "delta") << ": delta (" << delta_.value() << ") cannot be less than 0.0";
  if (process_error_ < 0.0)
    LOG_FATAL_P_FOR(origin_, "process_error")
        << ": process_error (" << process_error_.value() << ") cannot be less than 0.0";

  // The observed and error values are laid out and looked up by year, so a year listed twice would hold two years'
  // values under one year.
  std::set<unsigned> listed;
  for (unsigned year : years_) {
    if (!listed.insert(year).second)
      LOG_FATAL_P_FOR(origin_, "years") << ": year " << year << " is listed more than once";
  }

  const std::size_t obs_count = obs_.size();
  const std::size_t year_count = years_.size();
  const std::size_t collection_count = category_labels_.size();
  // The loops below read obs_ and the error values at y * collection_count + c, so they rely on
  // these counts: 3 years and 2 collections take positions 0 to 5, with year 2's second value at
  // 5.
  RequireObsCount(obs_count, year_count, "year",
                  " (the years of line " + std::to_string(parameters_.Get("years")->line_number()) + ")",
                  utilities::logging::Origin{origin_.file, __func__, __LINE__});
  // After this call error_values_ is read at one position per obs value.
  SpreadErrorValues(error_values_, obs_count, utilities::logging::Origin{origin_.file, __func__, __LINE__});
  // Every likelihood of these observations divides by the error value or takes its logarithm: 0 would score the
  // pair as infinitely precise, and a negative one would be read as its size.
  for (const adouble& error_value : error_values_) {
    if (error_value <= 0.0) {
      LOG_FATAL_P_FOR(origin_, "error_value")
          << ": error_value (" << error_value.value() << ") cannot be equal to or less than 0.0";
    }
  }

  // Assigned afresh rather than appended, so validating again starts from empty lists.
  error_values_by_year_.assign(year_count, std::vector<adouble>());
  observed_values_.assign(year_count, std::vector<adouble>());
  for (std::size_t y = 0; y < year_count; ++y) {
    for (std::size_t c = 0; c < collection_count; ++c)
      error_values_by_year_[y].push_back(error_values_[y * collection_count + c]);
  }
  for (std::size_t y = 0; y < year_count; ++y) {
    for (std::size_t c = 0; c < collection_count; ++c) {
      const std::string& text = obs_[y * collection_count + c];
      adouble value = 0.0;
      if (!utilities::To(text, value))
        LOG_FATAL_P_FOR(origin_, "obs") << ": the value " << text << " at position " << y * collection_count + c + 1
                                        << " is not a number";
      if (value <= 0.0)
        LOG_FATAL_P_FOR(origin_, "obs") << ": obs value " << value.value() << " cannot be less than or equal to 0.0";
      observed_values_[y].push_back(value);
    }
  }

  // Only these likelihood kinds supply the scores and simulations Execute asks for.
  RequireLikelihood({"normal", "lognormal", "none"}, observation_name_,
                    utilities::logging::Origin{origin_.file, __func__, __LINE__});
}

void IndexObservation::DoBuild() {
  catchability_ = catchabilities::Manager::Instance().GetCatchability(catchability_label_);
  if (!catchability_) {
    LOG_FATAL_P_FOR(origin_, "catchability")
        << ObjectsFinder::NamesNo("catchability", catchability_label_, catchabilities::Manager::Instance().labels());
  }

  // Both accessors take the same collections, so position c in one matches position c in the
  // other; CheckCollections guards that when the observation runs.
  partition_ = std::make_shared<partition::accessors::CombinedCategories>(category_labels_);
  cached_partition_ = std::make_shared<partition::accessors::cached::CombinedCategories>(category_labels_);

  if (selectivities_.size() != partition_->category_count()) {
    LOG_FATAL_P_FOR(origin_, "selectivities")
        << ": number of selectivities provided (" << selectivities_.size()
        << ") does not match the number of categories provided (" << partition_->category_count() << ")";
  }

  // Selectivities follow the categories across all collections: a+b and c with s1 s2 s3 give a s1, b s2, c s3.
  const std::shared_ptr<Categories>& categories = Categories::Instance();
  selectivity_offsets_.clear();
  unsigned offset = 0;
  // For collections a+b and c the offsets are 0 and 2, so category j of collection c takes
  // selectivity offsets[c] + j.
  for (const std::string& collection : category_labels_) {
    selectivity_offsets_.push_back(offset);
    offset += categories->GetCollectionSize(collection);
  }
  category_selectivities_.clear();
  for (const std::shared_ptr<Selectivity>& selectivity : selectivities_) {
    category_selectivities_.push_back(selectivity.get());
    selectivity->AddCachingUser(*this);
  }
  // One weight cache per selectivity, indexed as category_selectivities_, and reset by DoReset.
  selected_weights_.assign(selectivities_.size(), SelectedWeights());

  // Execute finds the position of its year in years_ by the year's offset from the model's first year.
  first_model_year_ = model_->start_year();
  const std::vector<unsigned> model_years = model_->years();
  // With no model years the table has a single slot, for the first year.
  const unsigned last_model_year = model_years.empty() ? first_model_year_ : model_years.back();
  // For a model from 1990 to 2000 there are 11 slots; a listed year of 1995 at position 0 fills
  // slot 5, while a year outside the model gets no slot, and a run in it is a coding error in
  // YearIndex.
  year_indexes_.assign(last_model_year - first_model_year_ + 1, kNoData);
  for (std::size_t y = 0; y < years_.size(); ++y) {
    if (years_[y] >= first_model_year_ && years_[y] <= last_model_year)
      year_indexes_[years_[y] - first_model_year_] = y;
  }

  const std::size_t collection_count = category_labels_.size();
  // The likelihood takes one process error per value, so the single configured cv is copied once
  // per collection.
  process_errors_.assign(collection_count, process_error_);
  expected_.assign(collection_count, adouble(0.0));
  before_.assign(collection_count, adouble(0.0));
  // The reserved capacity keeps Execute's per-year assign and clear from allocating again.
  simulated_.reserve(collection_count);
  year_scores_.reserve(collection_count);
}

void IndexObservation::DoReset() {
  for (SelectedWeights& weights : selected_weights_) weights.Reset();
}

void IndexObservation::PreExecute() {
  // At a time step the numbers enter the expected values linearly, so the sums before the block stand in for a
  // snapshot; around a process the size of each number's change needs the number before.
  if (!interpolate_) {
    cached_partition_->BuildCache();
    return;
  }
  const unsigned year = model_->current_year();
  CheckCollections(year, observed_values_[YearIndex(year)].size(), false);
  // With no snapshot, each before_[c] is the plain selected sum before the block.
  for (std::size_t c = 0; c < before_.size(); ++c) SumSeen(c, year, nullptr, before_[c]);
}

std::size_t IndexObservation::YearIndex(unsigned year) const {
  // For a year before the first, year - first_model_year_ wraps to a large number, which is why
  // the year is compared with the first year before the offset is used.
  const std::size_t offset = year - first_model_year_;
  const std::size_t index =
      year >= first_model_year_ && offset < year_indexes_.size() ? year_indexes_[offset] : kNoData;
  if (index == kNoData)
    LOG_CODE_ERROR_FOR(origin_) << "the observation ran in " << year
                                << ", a year for which it holds no observed values";
  return index;
}

void IndexObservation::CheckCollections(unsigned year, std::size_t collection_count, bool with_snapshot) const {
  // Only the snapshot path reads the cache, so it is checked only when asked.
  if (with_snapshot && cached_partition_->Size() != collection_count) {
    LOG_CODE_ERROR_FOR(origin_) << "the snapshot holds " << cached_partition_->Size() << " category collections in "
                                << year << " where the observation has " << collection_count;
  }
  if (partition_->Size() != collection_count) {
    LOG_CODE_ERROR_FOR(origin_) << "the partition holds " << partition_->Size() << " category collections in " << year
                                << " where the observation has " << collection_count;
  }
}

void IndexObservation::SumSeen(std::size_t c, unsigned year,
                               const partition::accessors::cached::CombinedCategories::Collection* snapshot,
                               adouble& total) {
  const unsigned first_age = model_->min_age();
  const unsigned ages = model_->age_spread();
  const partition::accessors::CombinedCategories::Collection& live = *(partition_->begin() + c);
  bool first = true;
  for (std::size_t j = 0; j < live.size(); ++j) {
    const partition::Category& after = *live[j];
    // The flat selectivity position for category j of collection c.
    const std::size_t k = selectivity_offsets_[c] + j;
    Selectivity& selectivity = *category_selectivities_[k];
    const bool unit = selectivity.IsOneAtEveryAge();
    // For biomass each number is weighed: by the weight itself where the selectivity is 1.
    const adouble* weights = nullptr;
    if (weigh_by_mean_weight_) {
      weights = after.age_size_weight_->mean_weights(year);
      if (!unit) weights = selected_weights_[k].Of(selectivity, weights, first_age, ages);
    }
    for (std::size_t i = 0; i < after.data_.size(); ++i) {
      const unsigned age = after.min_age_ + static_cast<unsigned>(i);
      // The factor is null when the selectivity is 1 and nothing is weighed, so the number enters
      // unscaled; otherwise it is the weight, or the selectivity at that age.
      const adouble* factor =
          weights != nullptr ? &weights[age - first_age] : (unit ? nullptr : &selectivity.GetResult(age));
      // With no snapshot the number itself is added; otherwise the change from the snapshot's
      // number to the live one.
      if (snapshot == nullptr)
        AddNumber(total, first, after.data_[i], factor);
      else
        AddChange(total, first, (*snapshot)[j].data_[i], after.data_[i], factor);
      first = false;
    }
  }
  // A collection with no ages leaves first true, and total is set to 0 instead of keeping the
  // value from the last year.
  if (first) total = 0.0;
}

void IndexObservation::Execute() {
  const unsigned year = model_->current_year();
  const std::size_t y = YearIndex(year);
  const std::vector<adouble>& observed = observed_values_[y];
  const std::vector<adouble>& error_values = error_values_by_year_[y];
  const std::size_t collection_count = observed.size();
  CheckCollections(year, collection_count, !interpolate_);

  // q is read once per year and applied to every collection.
  const adouble q = catchability_->GetQ();
  auto cached = cached_partition_->begin();
  for (std::size_t c = 0; c < collection_count; ++c) {
    adouble& expected = expected_[c];
    // The snapshot is used only around a process, where the cache was built in PreExecute.
    SumSeen(c, year, interpolate_ ? nullptr : &*(cached + c), expected);
    if (interpolate_)
      Interpolate(before_[c], expected);
    else
      expected *= proportion_;
    expected *= q;
  }
  // Releases the snapshot built in PreExecute, so the next year's PreExecute builds its own.
  if (!interpolate_) cached_partition_->Release();

  if (model_->run_mode() == RunMode::kSimulation) {
    // The draws go to a list of their own: a kind that draws nothing leaves the configured values in it.
    simulated_.assign(observed.begin(), observed.end());
    likelihood_->SimulateObserved(category_labels_, simulated_, expected_, error_values, process_errors_, delta_);
    if (simulated_.size() > collection_count)
      LOG_CODE_ERROR_FOR(origin_) << "The likelihood simulated more observed values than there are expected values";
    SaveComparisons(simulated_, error_values, nullptr);
    return;
  }

  // Cleared each year, since the likelihood appends to the scores it is given.
  year_scores_.clear();
  likelihood_->GetScores(year_scores_, expected_, observed, error_values, process_errors_, delta_);
  if (year_scores_.size() > collection_count)
    LOG_CODE_ERROR_FOR(origin_) << "The likelihood returned more scores than there are expected values";
  // With no scores, the year's score and comparisons are left as they stand.
  if (year_scores_.empty()) return;
  // Adds to the year's running score, so the collections' scores accumulate into one value for the
  // year.
  adouble& year_score = ScoreOf(year);
  for (const adouble& score : year_scores_) year_score += score;
  SaveComparisons(observed, error_values, &year_scores_);
}

void IndexObservation::SaveComparisons(const std::vector<adouble>& observed, const std::vector<adouble>& error_values,
                                       const std::vector<adouble>* scores) {
  // When scoring, only as many comparisons as scores are saved; when simulating, one per simulated
  // value.
  const std::size_t count = scores != nullptr ? scores->size() : observed.size();
  std::vector<observations::Comparison>& year_comparisons = CurrentYearComparisons(0, count);
  for (std::size_t i = 0; i < count; ++i) {
    observations::Comparison& comparison = year_comparisons[i];
    // Each comparison is labelled with its collection, and given its observed value, errors and
    // delta.
    SaveData(comparison, category_labels_[i], 0, observed[i].value(), process_errors_[i].value(),
             error_values[i].value(), delta_.value());
    // What the reports read, set apart from the tape, so that its operations are not recorded at every run. The
    // differentiation library never sees a value set so: a recorded operation that read one would read it, on a
    // kept tape evaluated at another point, as it stood when the recording began. Nothing taped may read them; a
    // taped reader of the expected values takes expected_, whose values the tape computes.
    comparison.expected.setValue(expected_[i].value());
    comparison.score.setValue(scores != nullptr ? (*scores)[i].value() : 0.0);
  }
}

}  // namespace observations
}  // namespace korvel
