// The partition records of each category collection ("a+b" is one collection), per year, for
// the observations that compare the partition with what was observed.
#ifndef KORVEL_PARTITION_ACCESSORS_COMBINEDCATEGORIES_H_
#define KORVEL_PARTITION_ACCESSORS_COMBINEDCATEGORIES_H_

#include <string>
#include <vector>

#include "Partition/Accessors/YearKeyed.h"
#include "Partition/Category.h"

namespace korvel {
namespace partition {
namespace accessors {

// One entry per collection, in the order given, in every year.
class CombinedCategories : public YearKeyed<std::vector<std::vector<partition::Category*>>> {
 public:
  using Collection = std::vector<partition::Category*>;

  explicit CombinedCategories(const std::vector<std::string>& collection_labels);
  ~CombinedCategories() override = default;

  unsigned Size() { return size(); }
  // The number of categories over all collections ("a+b" and "c" make 3).
  unsigned category_count() const { return category_count_; }

 private:
  unsigned category_count_ = 0;
};

}  // namespace accessors
}  // namespace partition
}  // namespace korvel

#endif  // KORVEL_PARTITION_ACCESSORS_COMBINEDCATEGORIES_H_
