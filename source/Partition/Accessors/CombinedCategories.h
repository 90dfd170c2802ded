// The partition records of each category collection ("a+b" is one collection), per year, for
// the observations that compare the partition with what was observed.
#ifndef KORVEL_PARTITION_ACCESSORS_COMBINEDCATEGORIES_H_
#define KORVEL_PARTITION_ACCESSORS_COMBINEDCATEGORIES_H_

#include <memory>
#include <string>
#include <vector>

#include "Partition/Accessors/YearLists.h"
#include "Partition/Category.h"

namespace korvel {

class Model;

namespace partition {
namespace accessors {

class CombinedCategories {
 public:
  using Collection = std::vector<partition::Category*>;
  using CollectionList = std::vector<Collection>;
  using DataType = YearLists<CollectionList>;
  using iterator = CollectionList::iterator;

  explicit CombinedCategories(const std::vector<std::string>& collection_labels);
  virtual ~CombinedCategories() = default;

  // One entry per collection, in the order given, for the model's current year; a year
  // without a list answers with an empty one.
  iterator begin() { return data_[current_year()].begin(); }
  iterator end() { return data_[current_year()].end(); }
  unsigned size() { return static_cast<unsigned>(data_[current_year()].size()); }
  unsigned Size() { return size(); }
  // The number of categories over all collections ("a+b" and "c" make 3).
  unsigned category_count() const { return category_count_; }

 private:
  unsigned current_year() const;

  std::shared_ptr<Model> model_;
  DataType data_;
  unsigned category_count_ = 0;
};

}  // namespace accessors
}  // namespace partition
}  // namespace korvel

#endif  // KORVEL_PARTITION_ACCESSORS_COMBINEDCATEGORIES_H_
