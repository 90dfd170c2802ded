/*
 * Checks and reads one year's observed age composition, then compares it with the model's expected
 * numbers at age. The constructor binds the keywords, and DoValidate checks them and turns obs
 * into proportions_ by collection. DoBuild pairs each category with a selectivity. In each run,
 * PreExecute and Execute sum the selected numbers of every collection into age cells. At a time
 * step these are the numbers before and after the block, joined by interpolation; around a process
 * they are the changes since a snapshot. CalculateScore divides the year's cells by their total
 * and then scores or simulates them.
 */
#include "Observations/Children/ProportionsAtAge/ProportionsAtAge.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "Categories/Categories.h"
#include "Likelihoods/Likelihood.h"
#include "Model/Model.h"
#include "Partition/Accessors/Cached/CombinedCategories.h"
#include "Partition/Accessors/CombinedCategories.h"
#include "Selectivities/Selectivity.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {
namespace observations {

ProportionsAtAge::ProportionsAtAge() {
  parameters_.Bind<unsigned>("min_age", &min_age_, "The youngest age observed, at least the model's min_age");
  parameters_.Bind<unsigned>(
      "max_age", &max_age_,
      "The oldest age observed, at most the model's max_age; with age_plus its cell also holds the older ages");
  parameters_.Bind<bool>("age_plus", &age_plus_,
                         "true: fish older than max_age count in the max_age cell; false: they are not observed", true);
  parameters_.Bind<adouble>(
      "tolerance", &tolerance_,
      "How far the sum of all obs values may lie from 1 before they are rescaled to sum to 1, with a warning", 0.001);
  parameters_.Bind<unsigned>("year", &year_, "The year observed");
  parameters_.Bind<std::string>(
      "obs", &obs_,
      "The observed proportions, for each category collection in turn one per age from min_age to max_age, all of them "
      "together summing to 1 (see tolerance); above 0 for the lognormal",
      parameterlist::Presence::kRequired);
  parameters_.Bind<adouble>("error_value", &error_values_,
                            "For the multinomial likelihood the sample size N, for the lognormal the cv, above 0: one "
                            "for all, or one per obs value",
                            parameterlist::Presence::kRequired);
  parameters_.Bind<adouble>("delta", &delta_,
                            "A small value (0 or more) that keeps an expected proportion near 0 out of a logarithm: a "
                            "value x below delta counts as delta / (2 - x / delta)",
                            1e-11);
  // For the multinomial, error_value 100 with process_error 100 gives N = 1 / (0.01 + 0.01) = 50.
  parameters_.Bind<adouble>("process_error", &process_error_,
                            "Extra error, 0 or more (0 adds none): for the multinomial a second sample size in series, "
                            "N = 1 / (1 / error_value + 1 / process_error); for the lognormal a cv added in quadrature",
                            0.0);
  parameters_.Bind<std::string>("ageing_error", &ageing_error_label_,
                                "Not available: no block makes an ageing error, and a label here stops the run", "");
}

ProportionsAtAge::~ProportionsAtAge() = default;

void ProportionsAtAge::DoValidate() {
  if (min_age_ < model_->min_age()) {
    LOG_FATAL_P("min_age") << ": min_age (" << min_age_ << ") is less than the model's min_age (" << model_->min_age()
                           << ")";
  }
  if (max_age_ > model_->max_age()) {
    LOG_FATAL_P("max_age") << ": max_age (" << max_age_ << ") is greater than the model's max_age ("
                           << model_->max_age() << ")";
  }
  if (max_age_ < min_age_)
    LOG_FATAL_P("max_age") << ": max_age (" << max_age_ << ") is less than min_age (" << min_age_ << ")";
  if (process_error_ < 0.0)
    LOG_FATAL_P("process_error") << ": process_error (" << process_error_.value() << ") cannot be less than 0.0";
  if (delta_ < 0.0) LOG_FATAL_P("delta") << ": delta (" << delta_.value() << ") cannot be less than 0.0";
  RequireLikelihood({"lognormal", "multinomial"}, "proportions at age", KORVEL_CALLER());

  // For example, min_age 2 and max_age 5 give 4 cells per collection; max_age < min_age has
  // already stopped the run, so this cannot wrap.
  age_spread_ = (max_age_ - min_age_) + 1;
  // ReadProportions reads obs_ as c * age_spread_ + j, so obs_ must hold age_spread_ values for
  // every category collection.
  RequireObsCount(obs_.size(), age_spread_, "age",
                  " (min_age " + std::to_string(min_age_) + " to max_age " + std::to_string(max_age_) + ")",
                  KORVEL_CALLER());
  // Afterwards error_values_ is read with the same index as obs_, one value per obs entry.
  SpreadErrorValues(error_values_, obs_.size(), KORVEL_CALLER());
  CheckErrorValues(KORVEL_CALLER());
  ReadProportions(KORVEL_CALLER());
}

void ProportionsAtAge::CheckErrorValues(const utilities::logging::Origin& caller) const {
  for (const adouble& error_value : error_values_) {
    if (likelihood_type_ == "lognormal" && error_value <= 0.0)
      LOG_FATAL_P_FOR(caller, "error_value")
          << ": error_value (" << error_value.value() << ") cannot be equal to or less than 0.0";
    // RequireLikelihood has left only lognormal and multinomial, so the remaining checks are the
    // multinomial's.
    if (likelihood_type_ != "multinomial") continue;
    if (error_value < 0.0)
      LOG_FATAL_P_FOR(caller, "error_value") << ": error_value (" << error_value.value() << ") cannot be less than 0.0";
    // A sample of size 0 would score nothing and simulate nothing but zeros.
    if (error_value == 0.0)
      LOG_FATAL_P_FOR(caller, "error_value")
          << ": error_value (" << error_value.value() << ") cannot be equal to 0.0 with the multinomial likelihood";
  }
}

void ProportionsAtAge::ReadProportions(const utilities::logging::Origin& caller) {
  const bool lognormal = likelihood_type_ == "lognormal";
  const std::size_t collection_count = category_labels_.size();
  proportions_.assign(collection_count, std::vector<adouble>());
  error_values_by_collection_.assign(collection_count, std::vector<adouble>());
  adouble total = 0.0;
  for (std::size_t c = 0; c < collection_count; ++c) {
    for (std::size_t j = 0; j < age_spread_; ++j) {
      // Collections come one after another, each in age order: with 4 cells, collection 1's
      // age-cell 2 is obs entry 6.
      const std::size_t index = c * age_spread_ + j;
      adouble value = 0.0;
      if (!utilities::To(obs_[index], value)) {
        LOG_FATAL_P_FOR(caller, "obs") << ": the value " << obs_[index] << " at position " << index + 1
                                       << " is not a number";
      }
      // The lognormal likelihood takes the logarithm of every observed proportion.
      if (lognormal && value <= 0.0) {
        LOG_FATAL_P_FOR(caller, "obs") << ": obs_ value (" << obs_[index] << ") at index " << index + 1
                                       << " cannot be equal to or less than 0.0 with the lognormal likelihood";
      }
      proportions_[c].push_back(value);
      error_values_by_collection_[c].push_back(error_values_[index]);
      // The total runs over all collections, so the proportions sum to 1 together, not per
      // collection.
      total += value;
    }
  }

  // Scaling by a negative total would flip the sign of every proportion, whatever the tolerance.
  if (total < 0.0)
    LOG_FATAL_P_FOR(caller, "obs") << ": obs total (" << total.value()
                                   << ") is less than 0.0 and cannot be auto-scaled to 1.0";
  // The observed values of all collections form one composition of the year, scaled to sum to 1.
  if (fabs(1.0 - total) - tolerance_ > 0.0) {
    // Dividing by a total of 0 (or one beyond the range of a double) would turn the proportions into NaN.
    if (total == 0.0 || !std::isfinite(total.value()))
      LOG_FATAL_P_FOR(caller, "obs") << ": obs total (" << total.value()
                                     << ") exceeds tolerance and cannot be auto-scaled to 1.0";
    LOG_WARNING_FOR(caller) << parameters_.location("obs") << ": obs total (" << total.value()
                            << ") exceeds tolerance. Auto-scaling proportions to 1.0";
    for (std::vector<adouble>& collection : proportions_) {
      // For example, obs summing to 2.0 with tolerance 0.001 are all halved; a total of 1.0005 is
      // kept as written.
      for (adouble& proportion : collection) proportion /= total;
    }
  }
}

void ProportionsAtAge::DoBuild() {
  // Both accessors cover the same labels; the cached one holds a snapshot only between BuildCache
  // in PreExecute and Release in Execute.
  partition_ = std::make_shared<partition::accessors::CombinedCategories>(category_labels_);
  cached_partition_ = std::make_shared<partition::accessors::cached::CombinedCategories>(category_labels_);

  if (!ageing_error_label_.empty())
    LOG_CODE_ERROR() << "ageing error has not been implemented for the proportions at age observation";

  // One selectivity per collection covers all its categories; one per category follows the categories in order
  // over all collections (the base validation allows nothing else).
  const bool one_per_collection = selectivities_.size() == category_labels_.size();
  const std::shared_ptr<Categories>& categories = Categories::Instance();
  category_selectivities_.assign(category_labels_.size(), std::vector<Selectivity*>());
  std::size_t category_index = 0;
  for (std::size_t c = 0; c < category_labels_.size(); ++c) {
    const unsigned size = categories->GetCollectionSize(category_labels_[c]);
    for (unsigned k = 0; k < size; ++k, ++category_index) {
      // For example, collections male+female and immature with 2 selectivities give categories 0
      // and 1 selectivity 0 and category 2 selectivity 1; with 3 selectivities, each category
      // takes its own.
      const std::size_t selectivity_index = one_per_collection ? c : category_index;
      Selectivity* selectivity = selectivities_[selectivity_index].get();
      category_selectivities_[c].push_back(selectivity);
    }
  }

  // Only a time step keeps the cells from before the block; around a process the snapshot plays
  // that part.
  if (interpolate_) before_.resize(category_labels_.size() * age_spread_);
  // One flag per age cell, cleared at the start of each pass over a collection.
  cell_written_.assign(age_spread_, 0);
}

void ProportionsAtAge::CheckCollections(bool with_snapshot) const {
  // Only the counts are compared; AddSeenNumbers also assumes the snapshot's categories and ages
  // match the live ones position by position.
  if (with_snapshot && cached_partition_->Size() != proportions_.size()) {
    LOG_CODE_ERROR() << "the snapshot holds " << cached_partition_->Size() << " category collections in "
                     << model_->current_year() << " where the observation has " << proportions_.size();
  }
  if (partition_->Size() != proportions_.size()) {
    LOG_CODE_ERROR() << "the partition holds " << partition_->Size() << " category collections in "
                     << model_->current_year() << " where the observation has " << proportions_.size();
  }
}

void ProportionsAtAge::PreExecute() {
  // At a time step the numbers enter the cells linearly, so the cells before the block stand in for a snapshot;
  // around a process the size of each number's change needs the number before.
  if (!interpolate_) {
    // The snapshot stays until Execute releases it, so the two calls must pair within the same
    // year.
    cached_partition_->BuildCache();
    CheckCollections(true);
    return;
  }
  CheckCollections(false);
  for (std::size_t c = 0; c < proportions_.size(); ++c) {
    // Collection c's cells start at c * age_spread_, the same layout as the comparisons.
    adouble* before = &before_[c * age_spread_];
    AddSeenNumbers(
        c, [before](unsigned j) -> adouble& { return before[j]; }, nullptr);
  }
}

template <typename CellOf>
void ProportionsAtAge::AddSeenNumbers(std::size_t c, CellOf cell_of,
                                      const partition::accessors::cached::CombinedCategories::Collection* snapshot) {
  // The plus-group cell, which takes every age above max_age_ when age_plus_ is set.
  const unsigned last_cell = age_spread_ - 1;
  const partition::accessors::CombinedCategories::Collection& live = *(partition_->begin() + c);
  // Cells are not cleared up front, so these flags decide which cells the pass starts afresh and
  // which it leaves untouched.
  std::fill(cell_written_.begin(), cell_written_.end(), 0);
  for (std::size_t k = 0; k < live.size(); ++k) {
    const partition::Category& after = *live[k];
    Selectivity& selectivity = *category_selectivities_[c][k];
    // A selectivity that is 1 at every age is skipped, so the numbers go in unmultiplied.
    const bool unit = selectivity.IsOneAtEveryAge();
    for (std::size_t i = 0; i < after.data_.size(); ++i) {
      const unsigned age = after.min_age_ + static_cast<unsigned>(i);
      // Ages below min_age_ are not observed; the ages of a category only rise, so the later ones
      // may still fall in range.
      if (age < min_age_) continue;
      unsigned cell = age - min_age_;
      // For example, with min_age 2 and max_age 5 the ages 5 to 8 all fall in cell 3; without
      // age_plus the loop stops at age 6.
      if (age > max_age_) {
        // Without a plus group the older ages are not observed.
        if (!age_plus_) break;
        cell = last_cell;
      }
      const adouble* factor = unit ? nullptr : &selectivity.GetResult(age);
      // first tells the helper that the cell holds nothing from this pass yet, so it starts the
      // cell instead of adding to it.
      const bool first = cell_written_[cell] == 0;
      if (snapshot == nullptr)
        AddNumber(cell_of(cell), first, after.data_[i], factor);
      else
        AddChange(cell_of(cell), first, (*snapshot)[k].data_[i], after.data_[i], factor);
      cell_written_[cell] = 1;
    }
  }
  // A cell no number reaches sees none.
  for (unsigned j = 0; j < age_spread_; ++j) {
    // Otherwise such a cell would keep whatever it held from an earlier pass or year.
    if (cell_written_[j] == 0) cell_of(j) = 0.0;
  }
}

void ProportionsAtAge::Execute() {
  LOG_TRACE();
  // With no collections there is nothing to save, and the snapshot taken in PreExecute stays
  // unreleased.
  if (category_labels_.empty()) return;

  const std::size_t collections = proportions_.size();
  // This execution's records fill the year's list from position saved_, collection by collection
  // and age cell by age cell.
  std::vector<observations::Comparison>& year_comparisons = CurrentYearComparisons(saved_, collections * age_spread_);
  observations::Comparison* records = &year_comparisons[saved_];
  // A later execution in the same run writes after these records; DoReset sets saved_ back to 0
  // for the next run.
  saved_ += collections * age_spread_;
  // Around a process the share seen multiplies every cell alike, and the cells are divided by their total: it
  // cancels, unless it is 0, when nothing is seen.
  const bool nothing_seen = !interpolate_ && proportion_.value() == 0.0;
  // Dereferenced only around a process, where PreExecute built the cache.
  auto cached = cached_partition_->begin();
  for (std::size_t c = 0; c < collections; ++c) {
    observations::Comparison* cells = records + c * age_spread_;
    if (proportions_[c].size() != age_spread_) {
      LOG_CODE_ERROR() << "the observation expects " << age_spread_ << " age cells of " << category_labels_[c]
                       << " where it holds " << proportions_[c].size() << " observed values";
    }
    for (unsigned j = 0; j < age_spread_; ++j) {
      // Each cell's comparison gets its observed proportion and error value; its expected value is
      // filled in below.
      SaveData(cells[j], category_labels_[c], static_cast<int>(min_age_ + j), proportions_[c][j].value(),
               process_error_.value(), error_values_by_collection_[c][j].value(), delta_.value());
    }
    // The cells are summed straight into the comparisons' expected values.
    if (nothing_seen) {
      for (unsigned j = 0; j < age_spread_; ++j) cells[j].expected = 0.0;
      continue;
    }
    // The lambda hands out each comparison's expected value by reference, so the sums land in the
    // records with no buffer.
    AddSeenNumbers(
        c, [cells](unsigned j) -> adouble& { return cells[j].expected; }, interpolate_ ? nullptr : &*(cached + c));
    if (!interpolate_) continue;
    const adouble* before = &before_[c * age_spread_];
    // The before cell and the after cell, held in expected, give the expected value at the
    // observed point of the block.
    for (unsigned j = 0; j < age_spread_; ++j) Interpolate(before[j], cells[j].expected);
  }
  // Releasing after every collection is read keeps the snapshot from outliving the year.
  if (!interpolate_) cached_partition_->Release();
}

void ProportionsAtAge::CalculateScore() {
  // A year whose block never ran still has its (empty) list, which the likelihood scores as it scores nothing.
  std::vector<observations::Comparison>& year_comparisons = comparisons_[year_];

  // One test of the total for the year: where it is 0, every expected value is.
  adouble total = year_comparisons.empty() ? adouble(0.0) : year_comparisons[0].expected;
  // The total covers every collection of the year, matching the joint scaling of the observed
  // values in ReadProportions.
  for (std::size_t i = 1; i < year_comparisons.size(); ++i) total += year_comparisons[i].expected;
  if (total != 0.0) {
    // For example, expected cells of 30, 50 and 20 become 0.3, 0.5 and 0.2.
    for (observations::Comparison& comparison : year_comparisons) comparison.expected = comparison.expected / total;
  } else {
    // Where nothing was seen, every proportion is 0 and no division by 0 takes place.
    for (observations::Comparison& comparison : year_comparisons) comparison.expected = 0.0;
  }

  if (model_->run_mode() == RunMode::kSimulation) {
    // A simulation replaces the observed values and returns before scoring, so no score is kept
    // for the year.
    likelihood_->SimulateObserved(comparisons_);
    return;
  }

  // The likelihood's initial score opens the year's score; the comparison scores written by
  // GetScores are then added to it.
  StartScore(year_, likelihood_->GetInitialScore(comparisons_));
  likelihood_->GetScores(comparisons_);
  adouble& score = ScoreOf(year_);
  for (const observations::Comparison& comparison : year_comparisons) score += comparison.score;
}

}  // namespace observations
}  // namespace korvel
