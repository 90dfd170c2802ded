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
  // The copies are made once and then assigned over, so that a snapshot allocates nothing.
  if (data_.size() != records_.size()) {
    data_.clear();
    for (const partition::Category* record : records_) data_.push_back(*record);
  }
  unsigned loaded = 0;
  for (std::size_t i = 0; i < records_.size(); ++i) {
    LOG_INFO() << "Category: " << records_[i]->name_ << " has " << records_[i]->years_.size() << " years loaded";
    if (!records_[i]->ExistsIn(year)) continue;
    data_[loaded++] = *records_[i];
  }
  if (loaded != records_.size()) {
    LOG_CODE_ERROR() << "Number of categories loaded is not the same as the number provided (" << loaded
                     << " != " << records_.size() << ")";
  }
}

}  // namespace cached
}  // namespace accessors
}  // namespace partition
}  // namespace korvel
