/*
 * Gathers, once at construction, a pointer to the partition's record for each name Categories
 * lists, keeping that list's order.
 */
#include "Partition/Accessors/All.h"

#include "Categories/Categories.h"
#include "Partition/Partition.h"

namespace korvel {
namespace partition {
namespace accessors {

All::All() {
  Partition& partition = Partition::Instance();
  for (const std::string& name : korvel::Categories::Instance()->category_names())
    data_.push_back(&partition.category(name));
}

}  // namespace accessors
}  // namespace partition
}  // namespace korvel
