/*
 * Removes a given catch, in numbers of fish, from its categories in each year it lists. The base
 * class holds the parameters and the catches by year. Validation checks the counts, u_max and the
 * categories, and the build sizes one row of vulnerable numbers per category. Each execution first
 * finds the vulnerable fish at every age. It then turns the catch into an exploitation rate
 * through the base class and takes vulnerable at age times that rate from every age.
 */
#include "Processes/Children/MortalityEvent.h"

#include "Model/Model.h"
#include "Partition/Partition.h"
#include "Selectivities/Selectivity.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace processes {

MortalityEvent::MortalityEvent()
    : CatchEvent({"The categories the catch is taken from (short-hand such as stage=mature allowed)",
                  "One selectivity per category, giving the fish vulnerable to the catch at each age",
                  "The years with a catch, one per catch; a year not listed has none, and years the run does not model "
                  "are warned of and left out",
                  "The catch of each of the years, in numbers of fish: it takes the share catch / vulnerable fish of "
                  "the vulnerable fish at every age",
                  "The largest share (0 to 1) of the vulnerable fish a catch may take; a larger catch is cut to it, "
                  "and flagged to the penalty",
                  "The label of a process penalty that scores every catch the u_max cap cuts; none when not given"},
                 base::Range::Closed(0.0, 1.0, "must be between 0.0 and 1.0 (inclusive)")) {}

void MortalityEvent::DoValidate() {
  if (years_.size() != catches_.size()) {
    LOG_FATAL_P("catches") << ": Number of catches_ provided does not match the number of years_ provided."
                           << " Expected " << years_.size() << " but got " << catches_.size();
  }
  if (selectivity_labels_.size() != category_labels_.size()) {
    LOG_FATAL_P("selectivities")
        << " Number of selectivities provided does not match the number of categories provided."
        << " Expected " << category_labels_.size() << " but got " << selectivity_labels_.size();
  }
  // Filled only after the count checks, which pair each year with its catch by position.
  FillCatchesByYear();
  if (const std::string* refusal = RangeRefusal("u_max", u_max_.value()))
    LOG_FATAL_P("u_max") << ": u_max " << *refusal << ". Value defined was " << u_max_.value();
  CheckCategories();
}

void MortalityEvent::DoBuild() {
  CatchEvent::DoBuild();
  // Cleared before the rows are sized, so that a second build does not add a second set of rows.
  vulnerable_numbers_.clear();
  for (const std::string& label : category_labels_)
    vulnerable_numbers_.emplace_back(Partition::Instance().category(label).data_.size());
}

void MortalityEvent::DoExecute() {
  const unsigned year = model_->current_year();
  const adouble* catch_amount = CatchOf(year);
  // A year without a catch leaves the numbers untouched.
  if (catch_amount == nullptr) return;

  adouble vulnerable = 0.0;
  std::size_t k = 0;
  for (partition::Category* category : partition_) {
    Selectivity& selectivity = *selectivities_[k];
    std::vector<adouble>& vulnerable_at_age = vulnerable_numbers_[k];
    const std::vector<adouble>& numbers = category->data_;
    unsigned age = category->min_age_;
    for (std::size_t i = 0; i < numbers.size(); ++i, ++age) {
      // The product is kept for each age because the removal below needs it again once the total
      // across all categories is known.
      vulnerable_at_age[i] = numbers[i] * selectivity.GetResult(age);
      vulnerable += vulnerable_at_age[i];
    }
    ++k;
  }

  // The exploitation needs the total vulnerable fish over every category, so the removal has to
  // wait for the first loop to finish.
  adouble exploitation = Exploitation(*catch_amount, vulnerable);
  LOG_INFO() << "year: " << year << "; exploitation: " << exploitation.value();
  RefuseSharesAboveOne(exploitation);

  k = 0;
  for (partition::Category* category : partition_) {
    const std::vector<adouble>& vulnerable_at_age = vulnerable_numbers_[k];
    std::vector<adouble>& numbers = category->data_;
    // Example: with an exploitation of 0.2 and 500 vulnerable fish at an age, 100 are removed from
    // that age.
    for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] -= vulnerable_at_age[i] * exploitation;
    ++k;
  }
}

}  // namespace processes
}  // namespace korvel
