// The partition records of a list of categories, per year, for the processes and derived
// quantities that act on them in the year being run.
#ifndef KORVEL_PARTITION_ACCESSORS_CATEGORIES_H_
#define KORVEL_PARTITION_ACCESSORS_CATEGORIES_H_

#include <string>
#include <vector>

#include "Partition/Accessors/YearKeyed.h"
#include "Partition/Category.h"

namespace korvel {
namespace partition {
namespace accessors {

class Categories : public YearKeyed<std::vector<partition::Category*>> {
 public:
  Categories() = default;
  ~Categories() override = default;

  // Lists the records of the labels, in the order given, for every year each exists in.
  void Init(const std::vector<std::string>& category_labels);
};

}  // namespace accessors
}  // namespace partition
}  // namespace korvel

#endif  // KORVEL_PARTITION_ACCESSORS_CATEGORIES_H_
