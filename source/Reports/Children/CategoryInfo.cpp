/*
 * Writes each category's name, minimum and maximum age and years into the report's cache as one
 * block closed by its own *end line, then marks the report ready for writing.
 */
#include "Reports/Children/CategoryInfo.h"

#include <memory>
#include <string>

#include "Categories/Categories.h"

namespace korvel {
namespace reports {

CategoryInfo::CategoryInfo() {
  run_mode_ = RunMode::kBasic;
  model_state_ = State::kFinalise;
  // The text closes with its own "*end" line.
  skip_end_tag_ = true;
}

void CategoryInfo::DoExecute() {
  const std::shared_ptr<Categories>& categories = Categories::Instance();
  cache_ << "*category_info: " << label_ << "\n";
  for (const std::string& name : categories->category_names()) {
    cache_ << "Category: " << name << "\n";
    cache_ << "min_age: " << categories->min_age(name) << "\n";
    cache_ << "max_age: " << categories->max_age(name) << "\n";
    cache_ << "years: ";
    // Years are separated by spaces, with one trailing; a category with no years leaves the line
    // as "years: " alone.
    for (unsigned year : categories->years(name)) cache_ << year << " ";
    cache_ << "\n\n";
  }
  cache_ << "*end\n";
  ready_for_writing_ = true;
}

}  // namespace reports
}  // namespace korvel
