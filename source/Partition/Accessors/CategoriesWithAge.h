// The number at one age of each of a list of categories, per year, for the process that adds
// fish at that age (constant recruitment).
#ifndef KORVEL_PARTITION_ACCESSORS_CATEGORIESWITHAGE_H_
#define KORVEL_PARTITION_ACCESSORS_CATEGORIESWITHAGE_H_

#include "Utilities/Types.h"

#include <string>
#include <utility>
#include <vector>

#include "Partition/Accessors/YearKeyed.h"

namespace korvel {
namespace partition {
namespace accessors {

// Each entry: the category label and the partition's number of fish of that category at the age.
class CategoriesWithAge : public YearKeyed<std::vector<std::pair<std::string, adouble*>>> {
 public:
  using Entry = std::pair<std::string, adouble*>;

  // location begins the error when the age lies outside a category's ages: the owner's
  // location of the keyword that gave the age.
  CategoriesWithAge(const std::vector<std::string>& category_labels, unsigned age, const std::string& location);
  ~CategoriesWithAge() override = default;
};

}  // namespace accessors
}  // namespace partition
}  // namespace korvel

#endif  // KORVEL_PARTITION_ACCESSORS_CATEGORIESWITHAGE_H_
