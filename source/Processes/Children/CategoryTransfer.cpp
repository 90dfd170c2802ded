/*
 * Checks and builds a transfer of fish between paired categories, where the i-th from category
 * pairs with the i-th to category. One selectivity label is repeated for every pair, the
 * categories must exist, the two lists must match in length, each pair may appear once, and paired
 * categories must share their age range. The build then binds accessors to both lists and resolves
 * the selectivities.
 */
#include "Processes/Children/CategoryTransfer.h"

#include <set>
#include <utility>

#include "Categories/Categories.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Selectivities/Manager.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace processes {

// With one label and three from categories, the labels become three copies of it; any other count
// is left as given.
void CategoryTransfer::RepeatSingleSelectivity() {
  if (selectivity_labels_.size() == 1) selectivity_labels_.assign(from_.size(), selectivity_labels_[0]);
}

void CategoryTransfer::CheckCategoriesExist() {
  const std::shared_ptr<Categories>& categories = Categories::Instance();
  if (const std::string* invalid = categories->FirstInvalid(from_))
    LOG_FATAL_P("from") << ObjectsFinder::NamesNo("category", *invalid, categories->category_names());
  if (const std::string* invalid = categories->FirstInvalid(to_))
    LOG_FATAL_P("to") << ObjectsFinder::NamesNo("category", *invalid, categories->category_names());
}

void CategoryTransfer::CheckSameCount() {
  if (from_.size() != to_.size()) {
    LOG_FATAL_P("to") << ": Number of 'to' categories provided does not match the number of 'from' categories provided."
                      << " Expected " << from_.size() << " but got " << to_.size();
  }
}

// A set of from-to pairs catches a repeat, while the same from category may still go to several to
// categories.
void CategoryTransfer::CheckEachPairOnce() {
  std::set<std::pair<std::string, std::string>> pairs;
  for (std::size_t i = 0; i < from_.size() && i < to_.size(); ++i) {
    if (!pairs.emplace(from_[i], to_[i]).second) {
      LOG_FATAL_P("to") << ": the pair from " << from_[i] << " to " << to_[i]
                        << " is named twice, and the block would move its fish twice over. Please name each pair once";
    }
  }
}

// Indexes to_ by the length of from_, so it relies on CheckSameCount having already refused lists
// of different lengths.
void CategoryTransfer::CheckSameAgeRanges() {
  const std::shared_ptr<Categories>& categories = Categories::Instance();
  for (std::size_t i = 0; i < from_.size(); ++i) {
    if (categories->min_age(from_[i]) != categories->min_age(to_[i]) ||
        categories->max_age(from_[i]) != categories->max_age(to_[i])) {
      LOG_FATAL_P("from") << ": Category " << from_[i] << " does not"
                          << " have the same age range as the 'to' category " << to_[i];
    }
  }
}

void CategoryTransfer::DoBuild() {
  LOG_TRACE();
  from_partition_.Init(from_);
  to_partition_.Init(to_);
  Changes(from_);
  Changes(to_);

  if (const std::string* missing =
          selectivities::Manager::Instance().GetSelectivities(selectivity_labels_, &selectivities_))
    LOG_FATAL_P("selectivities") << ObjectsFinder::NamesNo("selectivity", *missing,
                                                           selectivities::Manager::Instance().labels());
}

}  // namespace processes
}  // namespace korvel
