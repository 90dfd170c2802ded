// A snapshot of the records of each category collection, taken before a process or a block of
// processes runs so that an observation can compare it with the partition afterwards.
#ifndef KORVEL_PARTITION_ACCESSORS_CACHED_COMBINEDCATEGORIES_H_
#define KORVEL_PARTITION_ACCESSORS_CACHED_COMBINEDCATEGORIES_H_

#include <memory>
#include <string>
#include <vector>

#include "Partition/Category.h"

namespace korvel {

class Model;

namespace partition {
namespace accessors {
namespace cached {

class CombinedCategories {
 public:
  using Collection = std::vector<partition::Category>;
  using CollectionList = std::vector<Collection>;
  using iterator = CollectionList::iterator;

  explicit CombinedCategories(const std::vector<std::string>& collection_labels);
  virtual ~CombinedCategories() = default;

  // Replaces the snapshot by copies of the records as they are in the current year.
  void BuildCache();
  // Gives up the snapshot's numbers at age, keeping their room for the next BuildCache. Every number alive takes a
  // place in the automatic-differentiation library's store, whose size every sweep of a tape walks: snapshots that
  // keep their numbers between uses (an observation of each year holds one) would make it several times the
  // model's own.
  void Release();

  // One entry per collection, in the order given; empty until the first BuildCache.
  iterator begin() { return data_.begin(); }
  iterator end() { return data_.end(); }
  unsigned size() const { return static_cast<unsigned>(data_.size()); }
  unsigned Size() const { return size(); }

 private:
  std::shared_ptr<Model> model_;
  std::vector<std::vector<std::string>> category_labels_;
  // The partition's own records, resolved once so that a snapshot looks nothing up by name.
  std::vector<std::vector<const partition::Category*>> records_;
  CollectionList data_;
};

}  // namespace cached
}  // namespace accessors
}  // namespace partition
}  // namespace korvel

#endif  // KORVEL_PARTITION_ACCESSORS_CACHED_COMBINEDCATEGORIES_H_
