#include "Partition/Partition.h"

#include <iostream>

#include "AgeSizes/AgeSize.h"
#include "AgeSizes/Factory.h"
#include "Categories/Categories.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {

Partition& Partition::Instance() {
  static Partition instance;
  return instance;
}

void Partition::Build() {
  const std::shared_ptr<Categories>& categories = Categories::Instance();
  // Built once per run; starting empty keeps the records exactly those of the categories.
  partition_.clear();
  for (const std::string& name : categories->category_names()) {
    LOG_INFO() << "Adding category " << name << " to the partition";
    partition::Category new_category;
    new_category.name_ = name;
    new_category.min_age_ = categories->min_age(name);
    new_category.max_age_ = categories->max_age(name);
    new_category.years_ = categories->years(name);
    new_category.data_.assign(new_category.max_age_ - new_category.min_age_ + 1, 0.0);
    if (categories->HasAgeSizes()) {
      new_category.age_size_weight_ = categories->age_size(name);
    } else {
      // Every category gets a neutral age size of its own; the age-size manager builds it later.
      new_category.age_size_weight_ = agesizes::Factory::Create("none");
      if (!new_category.age_size_weight_)
        LOG_CODE_ERROR() << "The age-size factory made no age size of type none for the category " << name;
    }
    partition_[name] = new_category;
  }
}

void Partition::Reset() {
  for (auto& entry : partition_) {
    for (adouble& number : entry.second.data_) number = 0.0;
  }
}

partition::Category& Partition::category(const std::string& category_name) {
  auto found = partition_.find(category_name);
  if (found == partition_.end()) LOG_CODE_ERROR() << "The partition does not have a category " << category_name;
  return found->second;
}

void Partition::Debug() const {
  std::cout << "-- Partition Debug -- " << std::endl;
  for (const auto& entry : partition_) {
    const partition::Category& record = entry.second;
    std::cout << "Category: " << record.name_ << std::endl;
    std::cout << "min_age: " << record.min_age_ << std::endl;
    std::cout << "max_age: " << record.max_age_ << std::endl;
    std::cout << "years: ";
    for (unsigned year : record.years_) std::cout << year << ", ";
    std::cout << std::endl;
    std::cout << "data: ";
    for (const adouble& number : record.data_) std::cout << number.value() << ", ";
    std::cout << std::endl;
  }
  std::cout << "-- End Partition Debug -- " << std::endl;
}

}  // namespace korvel
