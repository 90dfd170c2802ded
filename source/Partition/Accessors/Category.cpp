/*
 * Maps each model year the category exists in to the partition's own numbers-at-age vector, then
 * answers for the model's current year by a lookup in that map.
 */
#include "Partition/Accessors/Category.h"

#include "Model/Model.h"
#include "Partition/Partition.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace partition {
namespace accessors {

Category::Category(const std::string& category_label) : model_(Model::Instance()) {
  LOG_TRACE();
  partition::Category& record = Partition::Instance().category(category_label);
  for (unsigned year : model_->years()) {
    if (record.ExistsIn(year)) data_[year] = &record.data_;
  }
}

std::vector<adouble>* Category::numbers_at_age() const {
  // Uses find rather than operator[], so a year the category does not exist in gives null without
  // adding an entry to the map.
  auto found = data_.find(model_->current_year());
  return found == data_.end() ? nullptr : found->second;
}

}  // namespace accessors
}  // namespace partition
}  // namespace korvel
