#include "Reports/Children/Partition.h"

#include <cstddef>
#include <cstdint>
#include <iomanip>

#include "Model/Model.h"
#include "Partition/Accessors/All.h"

namespace korvel {
namespace reports {

Partition::Partition() {
  run_mode_ = RunMode::kBasic | RunMode::kProjection;
  model_state_ = State::kExecute;
}

void Partition::DoBuild() {
  partition::accessors::All all_categories;
  categories_.assign(all_categories.begin(), all_categories.end());

  // From the categories themselves, so the columns begin at the youngest age whatever it is.
  lowest_age_ = categories_.empty() ? 0 : categories_.front()->min_age_;
  highest_age_ = categories_.empty() ? 0 : categories_.front()->max_age_;
  for (const partition::Category* category : categories_) {
    if (category->min_age_ < lowest_age_) lowest_age_ = category->min_age_;
    if (category->max_age_ > highest_age_) highest_age_ = category->max_age_;
  }

  age_header_ = "category";
  if (!categories_.empty()) {
    for (std::uint64_t age = lowest_age_; age <= highest_age_; ++age) age_header_ += " " + std::to_string(age);
  }
  age_header_ += "\n";
}

void Partition::DoExecute() {
  cache_ << "*" << label_ << "\n";
  cache_ << "report.type: partition\n";
  cache_ << "year: " << Model::Instance()->current_year() << "\n";
  cache_ << "time_step: " << time_step_ << "\n";
  cache_ << age_header_;

  cache_ << std::fixed << std::setprecision(6);
  for (const partition::Category* category : categories_) {
    cache_ << category->name_;
    // An age outside the category's own range keeps its column with "null", so the numbers stay under their ages.
    // Counted in 64 bits, so that a highest age of 4294967295 still ends the row.
    for (std::uint64_t age = lowest_age_; age <= highest_age_; ++age) {
      if (age >= category->min_age_ && age <= category->max_age_)
        cache_ << " " << category->data_[static_cast<std::size_t>(age - category->min_age_)];
      else
        cache_ << " null";
    }
    cache_ << "\n";
  }
  ready_for_writing_ = true;
}

}  // namespace reports
}  // namespace korvel
