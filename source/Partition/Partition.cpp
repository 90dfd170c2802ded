#include "Partition/Partition.h"

#include <adolc/adolc_fatalerror.h>
#include <adolc/taping.h>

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
#include "Model/Model.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/Memory.h"

namespace korvel {

Partition& Partition::Instance() {
  static Partition instance;
  return instance;
}

void Partition::Build() {
  const Categories& categories = *Categories::Instance();
  // Room kept for the message of a run that takes all the memory there is, from here to its end.
  utilities::Memory::Reserve();
  const std::size_t before = utilities::Memory::HeapInUse();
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
  const std::size_t in_use = utilities::Memory::HeapInUse();
  const std::size_t taken = in_use - std::min(before, in_use);
  // The records are not given back instead: the library needs memory to let go of an active number.
  utilities::Memory::Release();
  RefuseTooLarge(categories, built, taken);
}

void Partition::RefuseTooLarge(const Categories& categories, std::size_t built, std::size_t taken) {
  const std::size_t total = categories.category_names().size();
  const double each = static_cast<double>(taken) / static_cast<double>(std::max<std::size_t>(built, 1));
  LOG_FATAL() << categories.parameters().location("names") << ": the partition of the " << total
              << " categories needs more memory than this run can have: it ran out after " << built
              << " categories, which took " << utilities::Memory::Megabytes(static_cast<double>(taken))
              << ", so all of them would take about " << utilities::Memory::Megabytes(each * static_cast<double>(total))
              << " before any model run";
}

namespace {

// What the run was doing, by the model's state, for the message of a run that ran out of memory.
std::string Activity(State::Type state) {
  switch (state) {
    case State::kStartUp:
      return "while it started";
    case State::kValidate:
      return "while it validated the configuration";
    case State::kBuild:
      return "while it built the model";
    case State::kVerify:
      return "while it verified the model";
    case State::kInitialise:
      return "while the model ran its initialisation phases";
    case State::kPreExecute:
    case State::kExecute:
    case State::kPostExecute:
      return "while the model ran its years";
    case State::kIterationComplete:
    case State::kFinalise:
      return "while it finished the run and wrote its reports";
  }
  return "";
}

}  // namespace

void Partition::RefuseOutOfMemory() {
  utilities::Memory::Release();
  try {
    // Made before the error's record, which would end the run as it unwound from a text that could not be made.
    const std::string text = OutOfMemoryText();
    LOG_FATAL() << text;
  } catch (const std::bad_alloc&) {
    utilities::Memory::EndWithoutRoom();
  }
}

std::string Partition::OutOfMemoryText() {
  std::ostringstream text;
  text << "The run ran out of memory " << Activity(Model::Instance()->state());
  if (isTaping()) text << ", recording the automatic-differentiation tape of the model for the search's gradients";
  text << ": " << utilities::Memory::Shortage() << ".";
  const Partition& partition = Instance();
  std::size_t numbers = 0;
  for (const auto& entry : partition.partition_) numbers += entry.second.data_.size();
  // The library's store of active numbers has a size of a power of two, at least the numbers it holds, and when it
  // grows it doubles, with the old store beside the new one until its values are copied.
  std::size_t store = 1;
  while (store < numbers) store *= 2;
  const double partition_bytes = static_cast<double>(numbers) * sizeof(adouble);
  const double store_bytes = static_cast<double>(store) * sizeof(double);
  const double growing = partition_bytes + 3.0 * store_bytes;
  // Only a partition that takes a good part of what the run had is worth its account.
  if (numbers > 0 && growing >= static_cast<double>(utilities::Memory::HeapInUse()) / 4.0) {
    text << " The partition holds " << numbers << " numbers at age (" << partition.partition_.size()
         << " categories of " << partition.partition_.begin()->second.data_.size()
         << " ages) as active numbers of the automatic-differentiation library, "
         << utilities::Memory::Megabytes(partition_bytes) << " in the partition and "
         << utilities::Memory::Megabytes(store_bytes) << " in the library's store of active numbers (" << store
         << " of them), which doubles when it fills and keeps the old store beside the new one while it grows: "
         << utilities::Memory::Megabytes(growing) << " at that moment.";
  }
  text << " " << utilities::Memory::kRemedy;
  return text.str();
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
