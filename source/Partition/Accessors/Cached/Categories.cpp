#include "Partition/Accessors/Cached/Categories.h"

#include "Model/Model.h"
#include "Partition/Partition.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace partition {
namespace accessors {
namespace cached {

Categories::Categories(const std::vector<std::string>& category_labels)
    : model_(Model::Instance()), category_labels_(category_labels) {
  LOG_TRACE();
  LOG_INFO() << "Categories: " << category_labels.size();
  Partition& partition = Partition::Instance();
  for (const std::string& label : category_labels_) records_.push_back(&partition.category(label));
}

void Categories::BuildCache() {
  unsigned year = model_->current_year();
  unsigned loaded = 0;
  for (const partition::Category* record : records_) {
    LOG_INFO() << "Category: " << record->name_ << " has " << record->years_.size() << " years loaded";
    if (record->ExistsIn(year)) ++loaded;
  }
  if (loaded != records_.size()) {
    LOG_CODE_ERROR() << "Number of categories loaded is not the same as the number provided (" << loaded
                     << " != " << records_.size() << ")";
  }
  // The whole records are copied once; after that a snapshot copies only the numbers at age, which are all that
  // change, into the same places, so that it allocates nothing.
  if (data_.size() != records_.size()) {
    data_.clear();
    for (const partition::Category* record : records_) data_.push_back(*record);
    return;
  }
  for (std::size_t i = 0; i < records_.size(); ++i) data_[i].data_ = records_[i]->data_;
}

}  // namespace cached
}  // namespace accessors
}  // namespace partition
}  // namespace korvel
