#include "TimeSteps/FiniteValuesCheck.h"

#include <cmath>

#include "DerivedQuantities/DerivedQuantity.h"
#include "Partition/Partition.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {
namespace timesteps {

FiniteValuesCheck::FiniteValuesCheck(unsigned year, const std::string& time_step_label)
    : year_(year), phase_label_(nullptr), time_step_label_(time_step_label) {}

FiniteValuesCheck::FiniteValuesCheck(unsigned phase_year, const std::string& phase_label,
                                     const std::string& time_step_label)
    : year_(phase_year), phase_label_(&phase_label), time_step_label_(time_step_label) {}

void FiniteValuesCheck::AfterProcess(const Process& process) const {
  for (const auto& entry : Partition::Instance().categories()) {
    const partition::Category& record = entry.second;
    for (std::size_t i = 0; i < record.data_.size(); ++i) {
      const double number = record.data_[i].value();
      if (std::isfinite(number)) continue;
      LOG_FATAL() << process.location() << ": " << Where() << ", the process left " << utilities::NonFiniteText(number)
                  << " as the number at age " << record.min_age_ + i << " of the category " << record.name_
                  << ". A value that is not finite cannot be reported";
    }
  }
}

void FiniteValuesCheck::AfterExecutor(const base::Executor& executor) const {
  const auto* derived_quantity = dynamic_cast<const DerivedQuantity*>(&executor);
  if (derived_quantity == nullptr) return;
  const double value = derived_quantity->LastRecordedValue().value();
  if (std::isfinite(value)) return;
  LOG_FATAL() << derived_quantity->location() << ": " << Where() << ", the derived quantity came to "
              << utilities::NonFiniteText(value) << ". A value that is not finite cannot be reported";
}

std::string FiniteValuesCheck::Where() const {
  std::string where = "in year " + std::to_string(year_);
  if (phase_label_ != nullptr) where += " of the initialisation phase " + *phase_label_;
  return where + ", time step " + time_step_label_;
}

}  // namespace timesteps
}  // namespace korvel
