/*
 * Splits each collection label on "+" into category labels, resolves each category's partition
 * record, and files it under the collection's index for every run year the category exists in, so
 * a collection's entry in some year can be empty.
 */
#include "Partition/Accessors/CombinedCategories.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>

#include "Categories/Categories.h"
#include "Model/Model.h"
#include "Partition/Partition.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace partition {
namespace accessors {

CombinedCategories::CombinedCategories(const std::vector<std::string>& collection_labels) {
  LOG_TRACE();
  std::vector<unsigned> years = korvel::Categories::RunYears();
  LOG_INFO() << "Model details: start_year: " << model_->start_year()
             << "; final_year: " << (years.empty() ? model_->final_year() : years.back());
  LOG_INFO() << "Categories: " << collection_labels.size();

  // Every year has one entry per collection, even when some of its categories do not exist then.
  data_.Cover(years);
  // Sizing every year first keeps index i pointing at collection i even when an earlier collection
  // has no category in that year.
  for (unsigned year : years) data_[year].resize(collection_labels.size());

  Partition& partition = Partition::Instance();
  for (std::size_t i = 0; i < collection_labels.size(); ++i) {
    std::vector<std::string> labels;
    boost::split(labels, collection_labels[i], boost::is_any_of("+"));
    for (const std::string& label : labels) {
      partition::Category* record = &partition.category(label);
      // Counted once per label whatever its years, so "a+b" and "c" give 3.
      ++category_count_;
      for (unsigned year : years) {
        if (record->ExistsIn(year)) data_[year][i].push_back(record);
      }
    }
  }
}

}  // namespace accessors
}  // namespace partition
}  // namespace korvel
