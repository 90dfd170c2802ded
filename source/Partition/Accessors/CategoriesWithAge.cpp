/*
 * Resolves, for each label, a pointer to that category's number of fish at one age, after checking
 * the age against the category's ages, and files the label with the pointer under each run year
 * the category exists in.
 */
#include "Partition/Accessors/CategoriesWithAge.h"

#include "Categories/Categories.h"
#include "Model/Model.h"
#include "Partition/Partition.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace partition {
namespace accessors {

CategoriesWithAge::CategoriesWithAge(const std::vector<std::string>& category_labels, unsigned age,
                                     const std::string& location) {
  LOG_TRACE();
  std::vector<unsigned> years = korvel::Categories::RunYears();
  data_.Cover(years);
  Partition& partition = Partition::Instance();
  for (const std::string& label : category_labels) {
    partition::Category& record = partition.category(label);
    // A pointer past the numbers at age would corrupt memory when the process writes through it.
    if (age < record.min_age_ || age > record.max_age_) {
      LOG_FATAL() << location << " (" << age << ") is outside the ages of category " << label << " (" << record.min_age_
                  << " to " << record.max_age_ << ")";
    }
    // Ages start at min_age_, so with ages 2 to 20 an age of 5 points at data_[3].
    adouble* number_at_age = &record.data_[age - record.min_age_];
    for (unsigned year : years) {
      if (record.ExistsIn(year)) data_[year].push_back(Entry(label, number_at_age));
    }
  }
}

}  // namespace accessors
}  // namespace partition
}  // namespace korvel
