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
  // The copies are made once and then assigned over, so that a snapshot allocates nothing.
  if (data_.size() != records_.size()) {
    data_.assign(records_.size(), Collection());
    for (std::size_t i = 0; i < records_.size(); ++i) {
      for (const partition::Category* record : records_[i]) data_[i].push_back(*record);
    }
  }
  for (std::size_t i = 0; i < records_.size(); ++i) {
    for (std::size_t j = 0; j < records_[i].size(); ++j) {
      if (!records_[i][j]->ExistsIn(year))
        LOG_CODE_ERROR() << "data_[i].size() != category_labels_[i].size() | i = " << i;
      data_[i][j] = *records_[i][j];
    }
  }
}

}  // namespace cached
}  // namespace accessors
}  // namespace partition
}  // namespace korvel
