// The partition records of a list of categories, per year, for the processes and derived
// quantities that act on them in the year being run.
#ifndef KORVEL_PARTITION_ACCESSORS_CATEGORIES_H_
#define KORVEL_PARTITION_ACCESSORS_CATEGORIES_H_

#include <memory>
#include <string>
#include <vector>

#include "Partition/Accessors/YearLists.h"
#include "Partition/Category.h"

namespace korvel {

class Model;

namespace partition {
namespace accessors {

class Categories {
 public:
  using CategoryList = std::vector<partition::Category*>;
  using DataType = YearLists<CategoryList>;
  using iterator = CategoryList::iterator;

  Categories();
  virtual ~Categories() = default;

  // Lists the records of the labels, in the order given, for every year each exists in.
  void Init(const std::vector<std::string>& category_labels);

  // For the model's current year; a year without a list answers with an empty one.
  iterator begin() { return data_[current_year()].begin(); }
  iterator end() { return data_[current_year()].end(); }
  unsigned size() { return static_cast<unsigned>(data_[current_year()].size()); }

 private:
  unsigned current_year() const;

  std::shared_ptr<Model> model_;
  DataType data_;
};

}  // namespace accessors
}  // namespace partition
}  // namespace korvel

#endif  // KORVEL_PARTITION_ACCESSORS_CATEGORIES_H_
