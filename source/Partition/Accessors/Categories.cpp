/*
 * Builds, per run year, the list of partition records of the given labels that exist in that year,
 * resolving each label once and filing its record under every year it exists in.
 */
#include "Partition/Accessors/Categories.h"

#include "Categories/Categories.h"
#include "Model/Model.h"
#include "Partition/Partition.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace partition {
namespace accessors {

void Categories::Init(const std::vector<std::string>& category_labels) {
  LOG_TRACE();
  model_ = Model::Instance();
  std::vector<unsigned> years = korvel::Categories::RunYears();
  // The final year logged is the last run year, or the model's final year when there are no run
  // years.
  LOG_INFO() << "Model details: start_year: " << model_->start_year()
             << "; final_year: " << (years.empty() ? model_->final_year() : years.back());
  LOG_INFO() << "Categories: " << category_labels.size();

  data_.Cover(years);
  Partition& partition = Partition::Instance();
  for (const std::string& label : category_labels) {
    partition::Category* record = &partition.category(label);
    for (unsigned year : years) {
      if (record->ExistsIn(year)) data_[year].push_back(record);
    }
  }
}

}  // namespace accessors
}  // namespace partition
}  // namespace korvel
