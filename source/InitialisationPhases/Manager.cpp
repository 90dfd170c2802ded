/*
 * Builds every phase, orders them by the model's list, runs them in that order, and records and
 * checks the phases that B0 is read from. Build must run before Execute, and the positions given
 * to TakesB0From are positions in the order Build sets.
 */
#include "InitialisationPhases/Manager.h"

#include <algorithm>

#include "Model/Model.h"
#include "TimeSteps/Manager.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace initialisationphases {

void Manager::RemoveAllObjects() {
  oldbase::Manager<initialisationphases::Manager, InitialisationPhase>::RemoveAllObjects();
  // The ordered list and the B0 pairs refer to the removed phases and their quantities, so they
  // are emptied with them.
  ordered_phases_.clear();
  b0_phases_.clear();
}

void Manager::Build() {
  LOG_TRACE();
  // Every phase builds, listed or not, so that its insertions and exclusions are checked.
  oldbase::Manager<initialisationphases::Manager, InitialisationPhase>::Build();

  ordered_phases_.clear();
  b0_phases_.clear();
  LOG_INFO() << "Ordering initialisation phases";
  for (const std::string& label : Model::Instance()->initialisation_phases()) {
    // A label with no phase is skipped, so later positions shift down past it; a label listed
    // twice is ordered twice.
    if (std::shared_ptr<InitialisationPhase> phase = FindByLabel(label)) ordered_phases_.push_back(phase);
  }

  // Resolving the time steps' lists comes last, after every phase's DoBuild has given each step
  // its list.
  for (const auto& time_step : timesteps::Manager::Instance().ordered_time_steps())
    time_step->BuildInitialisationProcesses();
}

void Manager::Execute() {
  LOG_TRACE();
  current_phase_index_ = 0;
  last_executed_phase_index_ = 0;
  // Nothing is reset between phases: each continues from the partition the previous one left.
  while (current_phase_index_ < ordered_phases_.size()) {
    ordered_phases_[current_phase_index_]->Execute();
    last_executed_phase_index_ = current_phase_index_;
    ++current_phase_index_;
  }
}

void Manager::TakesB0From(unsigned phase, const DerivedQuantity& quantity) {
  const std::pair<unsigned, const DerivedQuantity*> taken(phase, &quantity);
  // A pair already recorded is not added again, so a phase read through the same quantity by
  // several recruitments is warned of once.
  if (std::find(b0_phases_.begin(), b0_phases_.end(), taken) == b0_phases_.end()) b0_phases_.push_back(taken);
}

void Manager::WarnOfPhasesOffEquilibrium(const std::string& run) const {
  for (const std::pair<unsigned, const DerivedQuantity*>& taken : b0_phases_) {
    // A position beyond the ordered phases is skipped rather than indexed.
    if (taken.first < ordered_phases_.size())
      ordered_phases_[taken.first]->WarnIfOffEquilibrium(taken.first, *taken.second, run);
  }
}

bool Manager::IsPhaseDefined(const std::string& label) const { return FindByLabel(label) != nullptr; }

unsigned Manager::GetPhaseIndex(const std::string& label) const {
  for (unsigned i = 0; i < ordered_phases_.size(); ++i)
    if (ordered_phases_[i]->label() == label) return i;
  LOG_FATAL() << "The initialisation phase " << label
              << " has not been defined in the active list of initialisation phases";
  return 0;
}

}  // namespace initialisationphases
}  // namespace korvel
