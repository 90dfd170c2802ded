/*
 * Ends a run with a fatal log when a process or a derived quantity leaves a value that is not
 * finite. The log names the year, the phase if any, the time step, the category and the age of the
 * first such value. A process that lists the ranges it changed has only those ranges scanned. A
 * process that lists none has every category scanned whole. Where() builds the location text from
 * the year, the optional phase label and the step label held by reference.
 */
#include "TimeSteps/FiniteValuesCheck.h"

#include <cmath>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "Partition/Partition.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/PassiveValues.h"
#include "Utilities/To.h"

namespace korvel {
namespace timesteps {

namespace {

// The first of the numbers first to last of the record that is not finite: true, with its position.
bool FindNotFinite(const utilities::PassiveValues& values, const partition::Category& record, std::size_t first,
                   std::size_t last, std::size_t& position) {
  // first and last are both inclusive: first 0 and last 4 check five numbers.
  for (std::size_t i = first; i <= last; ++i) {
    if (std::isfinite(values(record.data_[i]))) continue;
    position = i;
    return true;
  }
  return false;
}

// The first number that the process may have changed and that is not finite: true, with its record and position.
bool FindNotFinite(const Process& process, const partition::Category*& record, std::size_t& position) {
  const std::map<std::string, partition::Category>& partition = Partition::Instance().categories();
  if (partition.empty()) return false;
  // One PassiveValues, built from the first number of the first category, reads the numbers of
  // every record scanned.
  const utilities::PassiveValues values(partition.begin()->second.data_.front());
  const std::vector<Process::ChangedNumbers>& changed = process.changed_numbers();
  // An empty list means the process names no ranges, so each category is scanned from position 0
  // to its last.
  if (changed.empty()) {
    for (const auto& entry : partition) {
      record = &entry.second;
      if (FindNotFinite(values, *record, 0, record->data_.size() - 1, position)) return true;
    }
    return false;
  }
  for (const Process::ChangedNumbers& numbers : changed) {
    record = numbers.record;
    if (FindNotFinite(values, *record, numbers.first, numbers.last, position)) return true;
  }
  return false;
}

}  // namespace

FiniteValuesCheck::FiniteValuesCheck(unsigned year, const std::string& time_step_label)
    : year_(year), phase_label_(nullptr), time_step_label_(time_step_label) {}

FiniteValuesCheck::FiniteValuesCheck(unsigned phase_year, const std::string& phase_label,
                                     const std::string& time_step_label)
    : year_(phase_year), phase_label_(&phase_label), time_step_label_(time_step_label) {}

void FiniteValuesCheck::AfterProcess(const Process& process) const {
  // record is set only when FindNotFinite returns true, and only then is it dereferenced.
  const partition::Category* record = nullptr;
  std::size_t position = 0;
  if (!FindNotFinite(process, record, position)) return;
  // position indexes data_, so the age printed is min_age_ plus position: min_age_ 1 and position
  // 3 give age 4.
  LOG_FATAL() << process.location() << ": " << Where() << ", the process left "
              << utilities::NonFiniteText(record->data_[position].value()) << " as the number at age "
              << record->min_age_ + position << " of the category " << record->name_
              << ". A value that is not finite cannot be reported";
}

void FiniteValuesCheck::AfterExecutor(const base::Executor& executor) const {
  // Only derived quantities record a value.
  const adouble* recorded = executor.RecordedValue();
  if (recorded == nullptr) return;
  const double value = recorded->value();
  if (std::isfinite(value)) return;
  LOG_FATAL() << executor.location() << ": " << Where() << ", the derived quantity came to "
              << utilities::NonFiniteText(value) << ". A value that is not finite cannot be reported";
}

std::string FiniteValuesCheck::Where() const {
  std::string where = "in year " + std::to_string(year_);
  // phase_label_ is null for model and projection years, so only phase checks add the phase
  // clause.
  if (phase_label_ != nullptr) where += " of the initialisation phase " + *phase_label_;
  return where + ", time step " + time_step_label_;
}

}  // namespace timesteps
}  // namespace korvel
