#include "Partition/Accessors/Cached/CombinedCategories.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>

#include "Model/Model.h"
#include "Partition/Partition.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace partition {
namespace accessors {
namespace cached {

CombinedCategories::CombinedCategories(const std::vector<std::string>& collection_labels) : model_(Model::Instance()) {
  LOG_TRACE();
  LOG_INFO() << "Categories: " << collection_labels.size();
  Partition& partition = Partition::Instance();
  category_labels_.resize(collection_labels.size());
  records_.resize(collection_labels.size());
  for (std::size_t i = 0; i < collection_labels.size(); ++i) {
    boost::split(category_labels_[i], collection_labels[i], boost::is_any_of("+"));
    for (const std::string& label : category_labels_[i]) records_[i].push_back(&partition.category(label));
  }
}

void CombinedCategories::BuildCache() {
  unsigned year = model_->current_year();
  for (std::size_t i = 0; i < records_.size(); ++i) {
    for (const partition::Category* record : records_[i]) {
      if (!record->ExistsIn(year)) {
        LOG_CODE_ERROR() << "The category " << record->name_ << " of collection " << i << " does not exist in the year "
                         << year << ", so the snapshot cannot hold it";
      }
    }
  }
  // The whole records are copied once; after that a snapshot copies only the numbers at age, which are all that
  // change, into the same places (or the room Release kept), so that it allocates nothing.
  if (data_.size() != records_.size()) {
    data_.assign(records_.size(), Collection());
    for (std::size_t i = 0; i < records_.size(); ++i) {
      for (const partition::Category* record : records_[i]) data_[i].push_back(*record);
    }
    return;
  }
  for (std::size_t i = 0; i < records_.size(); ++i) {
    for (std::size_t j = 0; j < records_[i].size(); ++j) data_[i][j].data_ = records_[i][j]->data_;
  }
}

void CombinedCategories::Release() {
  for (Collection& collection : data_) {
    for (partition::Category& record : collection) record.data_.clear();
  }
}

}  // namespace cached
}  // namespace accessors
}  // namespace partition
}  // namespace korvel
