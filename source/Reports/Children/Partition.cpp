#include "Reports/Children/Partition.h"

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

  lowest_age_ = 9999;
  highest_age_ = 0;
  for (const partition::Category* category : categories_) {
    if (category->min_age_ < lowest_age_) lowest_age_ = category->min_age_;
    if (category->max_age_ > highest_age_) highest_age_ = category->max_age_;
  }

  age_header_ = "category";
  for (unsigned age = lowest_age_; age <= highest_age_; ++age) age_header_ += " " + std::to_string(age);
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
    for (unsigned age = lowest_age_; age <= highest_age_; ++age) {
      if (age >= category->min_age_ && age <= category->max_age_)
        cache_ << " " << category->data_[age - category->min_age_];
      else
        cache_ << " null";
    }
    cache_ << "\n";
  }
  ready_for_writing_ = true;
}

}  // namespace reports
}  // namespace korvel
