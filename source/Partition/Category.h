// One category's record in the partition: its ages, the years it exists and its numbers at age.
#ifndef KORVEL_PARTITION_CATEGORY_H_
#define KORVEL_PARTITION_CATEGORY_H_

#include "Utilities/Types.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace korvel {

class AgeSize;

namespace partition {

struct Category {
  bool ExistsIn(unsigned year) const { return std::binary_search(years_.begin(), years_.end(), year); }

  std::string name_;
  unsigned min_age_ = 0;
  unsigned max_age_ = 0;
  // Ascending.
  std::vector<unsigned> years_;
  // Element i holds the number at age min_age_ + i; the length never changes after the build.
  std::vector<adouble> data_;
  // Gives mean size and mean weight at age; never empty once the partition is built.
  std::shared_ptr<AgeSize> age_size_weight_;
};

}  // namespace partition
}  // namespace korvel

#endif  // KORVEL_PARTITION_CATEGORY_H_
