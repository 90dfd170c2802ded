#include "Partition/Partition.h"

#include <adolc/adolc_fatalerror.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <vector>

#include "AgeSizes/AgeSize.h"
#include "AgeSizes/Factory.h"
#include "Categories/Categories.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {

Partition& Partition::Instance() {
  static Partition instance;
  return instance;
}

namespace {

constexpr std::size_t kReserveBlocks = 256;
constexpr std::size_t kReserveBlock = 16 * 1024;

// The bytes the program has taken from the allocator and not given back, in every thread's heap.
std::size_t HeapInUse() {
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

std::string Megabytes(double bytes) {
  std::ostringstream text;
  text << std::ceil(bytes / (1024.0 * 1024.0)) << " MB";
  return text.str();
}

}  // namespace

void Partition::Build() {
  const Categories& categories = *Categories::Instance();
  // Room kept for the message of a partition that takes all the memory there is, in blocks small enough to come
  // from the heap the message's own text will come from. The records are not given back instead: the library needs
  // memory to let go of an active number.
  std::vector<std::unique_ptr<char[]>> reserve(kReserveBlocks);
  for (std::unique_ptr<char[]>& block : reserve) block.reset(new char[kReserveBlock]);
  const std::size_t before = HeapInUse();
  std::size_t built = 0;
  bool out_of_memory = false;
  try {
    BuildRecords(built);
  } catch (const std::bad_alloc&) {
    out_of_memory = true;
  } catch (const ::FatalError&) {
    // The automatic-differentiation library could not grow its store of active numbers.
    out_of_memory = true;
  }
  if (!out_of_memory) return;
  const std::size_t taken = HeapInUse() - std::min(before, HeapInUse());
  reserve.clear();
  RefuseTooLarge(categories, built, taken);
}

void Partition::RefuseTooLarge(const Categories& categories, std::size_t built, std::size_t taken) {
  const std::size_t total = categories.category_names().size();
  const double each = static_cast<double>(taken) / static_cast<double>(std::max<std::size_t>(built, 1));
  LOG_FATAL() << categories.parameters().location("names") << ": the partition of the " << total
              << " categories needs more memory than this run can have: it ran out after " << built
              << " categories, which took " << Megabytes(static_cast<double>(taken))
              << ", so all of them would take about " << Megabytes(each * static_cast<double>(total))
              << " before any model run";
}

void Partition::BuildRecords(std::size_t& built) {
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
    ++built;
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
