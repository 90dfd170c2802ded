/*
 * Writes every category's mean weight and mean size at each year and age, at the finalise state of
 * a basic run. DoBuild takes the category list and the model's years. DoExecute walks the
 * categories and passes WriteRows a lambda that picks which age-size quantity fills the rows, so
 * both tables share one layout.
 */
#include "Reports/Children/PartitionMeanWeight.h"

#include <cstdint>

#include "AgeSizes/AgeSize.h"
#include "Model/Model.h"
#include "Partition/Accessors/All.h"

namespace korvel {
namespace reports {

PartitionMeanWeight::PartitionMeanWeight() {
  run_mode_ = RunMode::kBasic;
  model_state_ = State::kFinalise;
  // The text closes with its own "*end" line.
  skip_end_tag_ = true;
}

void PartitionMeanWeight::DoBuild() {
  partition::accessors::All all_categories;
  categories_.assign(all_categories.begin(), all_categories.end());
  model_years_ = Model::Instance()->years();
}

void PartitionMeanWeight::DoExecute() {
  cache_ << "*" << label_ << "\n";
  for (const partition::Category* category : categories_) {
    const AgeSize& age_size = *category->age_size_weight_;
    cache_ << "category: " << category->name_ << "\n";
    cache_ << "mean_weights:\n";
    WriteRows(*category, [&age_size](unsigned year, unsigned age) { return age_size.mean_weight(year, age); });
    cache_ << "age_sizes:\n";
    WriteRows(*category, [&age_size](unsigned year, unsigned age) { return age_size.mean_size(year, age); });
  }
  cache_ << "*end\n";
  ready_for_writing_ = true;
}

template <typename MeanAtAge>
void PartitionMeanWeight::WriteRows(const partition::Category& category, MeanAtAge mean_at_age) {
  // For a category with ages 1 to 3 and years 1990 and 1991, this writes "1990: " and three
  // values, then the same for 1991, each value followed by a space.
  for (unsigned year : model_years_) {
    cache_ << year << ": ";
    // Counted in 64 bits, so that a maximum age of 4294967295 still ends the row.
    for (std::uint64_t age = category.min_age_; age <= category.max_age_; ++age)
      cache_ << mean_at_age(year, static_cast<unsigned>(age)) << " ";
    cache_ << "\n";
  }
}

}  // namespace reports
}  // namespace korvel
