/*
 * Takes a given catch by weight out of the numbers at age of chosen categories, year by year.
 * Validation pairs the years with their catches and gives every model year an entry. Build groups
 * the categories by their selectivity. Each execution sums numbers times selectivity-weighted mean
 * weights into a vulnerable biomass, turns the catch into one exploitation rate, and multiplies
 * every number by 1 - s x U. The weight products are reset at each reset, and the survival rows
 * are rewritten in each year with a catch.
 */
#include "Processes/Children/MortalityEventBiomass.h"

#include "AgeSizes/AgeSize.h"
#include "Model/Model.h"
#include "Selectivities/Selectivity.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace processes {

MortalityEventBiomass::MortalityEventBiomass()
    : CatchEvent({"The categories the catch is taken from (short-hand such as stage=mature allowed)",
                  "One selectivity per category, giving with the mean weights the biomass vulnerable to the catch",
                  "The years with a catch, one per catch; a year not listed has a catch of 0, and years the run does "
                  "not model are warned of and left out",
                  "The catch of each of the years by weight, in the unit of the weights (tonnes in the example): it "
                  "takes the share catch / vulnerable biomass of the vulnerable fish at every age",
                  "The largest exploitation rate, catch / vulnerable biomass, above 0 and below 1; a catch beyond it "
                  "is cut to u_max x the vulnerable biomass, and flagged to the penalty",
                  "The label of a process penalty that scores every catch the u_max cap cuts; none when not given"},
                 base::Range::Open(0.0, 1.0, "must be between 0.0 and 1.0 exclusive")) {}

void MortalityEventBiomass::DoValidate() {
  // RangeRefusal gives the text of the broken range, or null when the value fits; since the range
  // is open, a u_max of exactly 1.0 ends the run here.
  if (const std::string* refusal = RangeRefusal("u_max", u_max_.value()))
    LOG_FATAL_P("u_max") << " (" << u_max_.value() << ") " << *refusal;
  // Categories and selectivities are matched by position, so each category needs exactly one
  // selectivity.
  if (selectivity_labels_.size() != category_labels_.size()) {
    LOG_FATAL_P("selectivities") << " number provided (" << selectivity_labels_.size()
                                 << ") must match the number of categories provided (" << category_labels_.size()
                                 << ")";
  }
  // Years and catches are also paired by position before FillCatchesByYear builds the map from
  // them.
  if (catches_.size() != years_.size()) {
    LOG_FATAL_P("catches") << " number provided (" << catches_.size() << ") must match the number of years provided ("
                           << years_.size() << ")";
  }
  FillCatchesByYear();
  // Every model and projection year has a catch, so an estimate or a projection can set any of them.
  for (unsigned year : model_->years()) {
    if (catches_by_year_.find(year) == catches_by_year_.end()) catches_by_year_[year] = 0.0;
  }
  CheckCategories();
}

void MortalityEventBiomass::DoBuild() {
  CatchEvent::DoBuild();
  // Cleared so that a second build does not append to the rows of an earlier one.
  survival_row_of_category_.clear();
  survival_row_selectivities_.clear();
  for (const std::shared_ptr<Selectivity>& selectivity : selectivities_) {
    // Rows are shared by selectivity object: with selectivities A, B, A the categories get rows 0,
    // 1, 0, and only A and B get a row, so a shared selectivity is evaluated once a year.
    std::size_t row = 0;
    while (row < survival_row_selectivities_.size() && survival_row_selectivities_[row] != selectivity.get()) ++row;
    if (row == survival_row_selectivities_.size()) survival_row_selectivities_.push_back(selectivity.get());
    survival_row_of_category_.push_back(row);
  }
  // Each row spans every model age from min_age (age_spread values), so a category with a later
  // min_age reads it at an offset.
  survival_at_age_.assign(survival_row_selectivities_.size(), std::vector<adouble>(model_->age_spread()));
  selected_weights_.assign(selectivities_.size(), SelectedWeights());
}

void MortalityEventBiomass::DoReset() {
  CatchEvent::DoReset();
  // Each category position's SelectedWeights is reset after the base state, so no product is
  // carried from the previous run into this one.
  for (SelectedWeights& weights : selected_weights_) weights.Reset();
}

void MortalityEventBiomass::RefreshDerivedValues() {
  CatchEvent::RefreshDerivedValues();
  // Reusing DoReset keeps a single place that resets the weight products after values change.
  DoReset();
}

void MortalityEventBiomass::DoExecute() {
  const unsigned year = model_->current_year();
  const adouble* catch_amount = CatchOf(year);
  // A year without a catch, or with a catch of 0, leaves the partition untouched and skips the
  // biomass sum.
  if (catch_amount == nullptr || *catch_amount == 0.0) return;
  LOG_TRACE();

  const unsigned first_age = model_->min_age();
  adouble vulnerable = 0.0;
  std::size_t k = 0;
  // k walks the category positions in step with partition_, so selectivities_[k] and
  // selected_weights_[k] belong to the category being read.
  for (partition::Category* category : partition_) {
    const adouble* weights = selected_weights_[k].Of(*selectivities_[k], category->age_size_weight_->mean_weights(year),
                                                     first_age, model_->age_spread());
    const std::vector<adouble>& numbers = category->data_;
    // numbers[0] is at the category's min_age_, while the weights start at the model's min_age;
    // with min ages 3 and 1, the category's first number reads weights[2].
    unsigned age = category->min_age_;
    // One operation a number, which multiplies and adds at once.
    for (std::size_t i = 0; i < numbers.size(); ++i, ++age) vulnerable += numbers[i] * weights[age - first_age];
    ++k;
  }

  // Example: a catch of 100 against a vulnerable biomass of 1000 gives an exploitation of 0.1 when
  // no cap applies.
  adouble exploitation = Exploitation(*catch_amount, vulnerable);
  LOG_INFO() << "year: " << year << "; exploitation: " << exploitation.value();
  RefuseSharesAboveOne(exploitation);

  // The rate found from weights is applied to the numbers: N - (N x s) x U is N x (1 - s x U), one operation per
  // number once the survival of each selectivity's ages is known.
  for (std::size_t row = 0; row < survival_at_age_.size(); ++row) {
    // These rows are valid only for the year being run, since they are rewritten each year with a
    // catch.
    Selectivity& selectivity = *survival_row_selectivities_[row];
    std::vector<adouble>& survival = survival_at_age_[row];
    for (std::size_t i = 0; i < survival.size(); ++i)
      survival[i] = 1.0 - selectivity.GetResult(first_age + static_cast<unsigned>(i)) * exploitation;
  }
  k = 0;
  for (partition::Category* category : partition_) {
    // The row pointer moves forward by the category's min_age_ offset, so survival[i] lines up
    // with numbers[i].
    const adouble* survival = survival_at_age_[survival_row_of_category_[k]].data() + (category->min_age_ - first_age);
    std::vector<adouble>& numbers = category->data_;
    // Example: selectivity 0.5 and exploitation 0.1 give a survival of 0.95, so 200 fish become
    // 190.
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] *= survival[i];
    ++k;
  }
}

}  // namespace processes
}  // namespace korvel
