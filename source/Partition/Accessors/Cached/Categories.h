// A snapshot of the records of a list of categories, taken when asked, that later changes to
// the partition leave as it was.
#ifndef KORVEL_PARTITION_ACCESSORS_CACHED_CATEGORIES_H_
#define KORVEL_PARTITION_ACCESSORS_CACHED_CATEGORIES_H_

#include <memory>
#include <string>
#include <vector>

#include "Partition/Category.h"

namespace korvel {

class Model;

namespace partition {
namespace accessors {
namespace cached {

class Categories {
 public:
  using DataType = std::vector<partition::Category>;
  using iterator = DataType::iterator;

  explicit Categories(const std::vector<std::string>& category_labels);
  virtual ~Categories() = default;

  // Replaces the snapshot by copies of the records as they are in the current year.
  void BuildCache();

  // One copy per label, in the order given; empty until the first BuildCache.
  iterator begin() { return data_.begin(); }
  iterator end() { return data_.end(); }
  unsigned size() const { return static_cast<unsigned>(data_.size()); }

 private:
  std::shared_ptr<Model> model_;
  std::vector<std::string> category_labels_;
  // The partition's own records, resolved once so that a snapshot looks nothing up by name.
  std::vector<const partition::Category*> records_;
  DataType data_;
};

}  // namespace cached
}  // namespace accessors
}  // namespace partition
}  // namespace korvel

#endif  // KORVEL_PARTITION_ACCESSORS_CACHED_CATEGORIES_H_
