// The number at one age of each of a list of categories, per year, for the process that adds
// fish at that age (constant recruitment).
#ifndef KORVEL_PARTITION_ACCESSORS_CATEGORIESWITHAGE_H_
#define KORVEL_PARTITION_ACCESSORS_CATEGORIESWITHAGE_H_

#include "Utilities/Types.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Partition/Accessors/YearLists.h"

namespace korvel {

class Model;

namespace partition {
namespace accessors {

class CategoriesWithAge {
 public:
  // The category label and the partition's number of fish of that category at the age.
  using Entry = std::pair<std::string, adouble*>;
  using EntryList = std::vector<Entry>;
  using DataType = YearLists<EntryList>;
  using iterator = EntryList::iterator;

  // location begins the error when the age lies outside a category's ages: the owner's
  // location of the keyword that gave the age.
  CategoriesWithAge(const std::vector<std::string>& category_labels, unsigned age, const std::string& location);
  virtual ~CategoriesWithAge() = default;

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

#endif  // KORVEL_PARTITION_ACCESSORS_CATEGORIESWITHAGE_H_
