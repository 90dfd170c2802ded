/*
 * Keeps the time steps in the order of the model's time_steps and runs them, either one model year
 * at a time or over the years of an initialisation phase. current_time_step_ holds the running
 * step's index and returns to 0 afterwards. When the model's values are reported, each step runs
 * its checked variant, which ends the run on a value that is not finite. Lookups by label or by
 * process scan the ordered list.
 */
#include "TimeSteps/Manager.h"

#include <algorithm>

#include "Model/Model.h"
#include "Reports/Manager.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace timesteps {

Manager::Manager() { LOG_INFO() << "TimeStep Manager Constructor"; }

void Manager::RemoveAllObjects() {
  // Both the base objects and the ordered copies are cleared, so a later Validate does not append
  // to stale steps.
  oldbase::Manager<timesteps::Manager, TimeStep>::RemoveAllObjects();
  ordered_time_steps_.clear();
}

void Manager::Validate() {
  LOG_TRACE();
  oldbase::Manager<timesteps::Manager, TimeStep>::Validate();
  // A label listed twice is pushed twice, so that step runs twice a year; a label with no step is
  // skipped.
  for (const std::string& label : Model::Instance()->time_steps()) {
    std::shared_ptr<TimeStep> time_step = GetTimeStep(label);
    if (time_step) ordered_time_steps_.push_back(time_step);
  }
  LOG_INFO() << "ordered_time_steps_.size(): " << ordered_time_steps_.size();
}

void Manager::Execute(unsigned year) {
  LOG_TRACE();
  reports::Manager& reports = reports::Manager::Instance();
  const bool checked = Model::Instance()->values_reported();
  for (unsigned i = 0; i < ordered_time_steps_.size(); ++i) {
    current_time_step_ = i;
    LOG_INFO() << "Current Time Step: " << i;
    if (checked)
      ordered_time_steps_[i]->ExecuteChecked(year);
    else
      ordered_time_steps_[i]->Execute(year);
    // Reports run after each step, with its index and label, before the next step starts.
    reports.Execute(year, i, ordered_time_steps_[i]->label());
  }
  current_time_step_ = 0;
}

void Manager::ExecuteInitialisation(const std::string& phase_label, unsigned years) {
  initialisation_lists_.clear();
  for (const auto& time_step : ordered_time_steps_)
    initialisation_lists_.push_back(&time_step->GetInitialisationList(phase_label));
  ExecuteInitialisation(initialisation_lists_, years);
}

void Manager::ExecuteInitialisation(const std::vector<const TimeStep::InitialisationList*>& lists, unsigned years) {
  LOG_TRACE();
  // lists is indexed by step position, so a count that differs from the number of steps would
  // misalign them.
  if (lists.size() != ordered_time_steps_.size()) {
    LOG_CODE_ERROR() << "An initialisation phase brought lists for " << lists.size() << " time steps to a year of "
                     << ordered_time_steps_.size() << " time steps";
  }
  const bool checked = Model::Instance()->values_reported();
  for (unsigned year = 0; year < years; ++year) {
    for (unsigned i = 0; i < ordered_time_steps_.size(); ++i) {
      current_time_step_ = i;
      if (checked)
        ordered_time_steps_[i]->ExecuteForInitialisationChecked(*lists[i], year + 1);
      else
        ordered_time_steps_[i]->ExecuteForInitialisation(*lists[i]);
    }
  }
  current_time_step_ = 0;
}

std::shared_ptr<TimeStep> Manager::GetTimeStep(const std::string& label) const {
  LOG_INFO() << "label: " << label;
  return FindByLabel(label);
}

unsigned Manager::GetTimeStepIndex(const std::string& label) const {
  // The first matching position wins, so a step listed twice gives its first index.
  for (unsigned i = 0; i < ordered_time_steps_.size(); ++i)
    if (ordered_time_steps_[i]->label() == label) return i;
  LOG_FATAL() << "The time step " << label << " could not be found";
  return 0;
}

namespace {
bool Lists(const TimeStep& time_step, const std::string& process_label) {
  const std::vector<std::string>& labels = time_step.process_labels();
  return std::find(labels.begin(), labels.end(), process_label) != labels.end();
}
}  // namespace

unsigned Manager::GetTimeStepIndexForProcess(const std::string& process_label) const {
  for (unsigned i = 0; i < ordered_time_steps_.size(); ++i)
    if (Lists(*ordered_time_steps_[i], process_label)) return i;
  LOG_FATAL() << "The process " << process_label << " could not be found in any of the time steps";
  return 0;
}

// Every position whose step lists the process, in order; empty, with no fatal error, when none
// does.
std::vector<unsigned> Manager::GetTimeStepIndexesForProcess(const std::string& process_label) const {
  std::vector<unsigned> result;
  for (unsigned i = 0; i < ordered_time_steps_.size(); ++i)
    if (Lists(*ordered_time_steps_[i], process_label)) result.push_back(i);
  return result;
}

}  // namespace timesteps
}  // namespace korvel
