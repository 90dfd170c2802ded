// Every category record of the partition, in the order the categories were defined; made by a
// report each time it runs.
#ifndef KORVEL_PARTITION_ACCESSORS_ALL_H_
#define KORVEL_PARTITION_ACCESSORS_ALL_H_

#include <vector>

#include "Partition/Category.h"

namespace korvel {
namespace partition {
namespace accessors {

class All {
 public:
  using DataType = std::vector<partition::Category*>;
  using iterator = DataType::iterator;

  All();
  virtual ~All() = default;

  iterator begin() { return data_.begin(); }
  iterator end() { return data_.end(); }
  unsigned size() const { return static_cast<unsigned>(data_.size()); }

 private:
  DataType data_;
};

}  // namespace accessors
}  // namespace partition
}  // namespace korvel

#endif  // KORVEL_PARTITION_ACCESSORS_ALL_H_
