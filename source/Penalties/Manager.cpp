/*
 * Keeps the amounts that process penalties flag in a vector that grows to the most any run has
 * flagged, plus a count of the slots the current run uses. Reset only rewinds the count, while
 * RemoveAllObjects also drops the records. Lookups scan the penalties in definition order.
 */
#include "Penalties/Manager.h"

#include "Penalties/Children/Process.h"

namespace korvel {
namespace penalties {

void Manager::RemoveAllObjects() {
  oldbase::Manager<penalties::Manager, Penalty>::RemoveAllObjects();
  flagged_penalties_.clear();
  flagged_count_ = 0;
}

void Manager::Reset() { flagged_count_ = 0; }

std::shared_ptr<penalties::Process> Manager::GetProcessPenalty(const std::string& label) const {
  for (const auto& penalty : objects_) {
    if (penalty->label() != label) continue;
    // A penalty with this label but another type casts to an empty pointer, so the search goes on
    // to later penalties.
    std::shared_ptr<penalties::Process> process_penalty = std::dynamic_pointer_cast<penalties::Process>(penalty);
    if (process_penalty) return process_penalty;
  }
  return std::shared_ptr<penalties::Process>();
}

std::vector<std::string> Manager::ProcessPenaltyLabels() const {
  std::vector<std::string> labels;
  for (const auto& penalty : objects_)
    if (std::dynamic_pointer_cast<penalties::Process>(penalty)) labels.push_back(penalty->label());
  return labels;
}

std::shared_ptr<Penalty> Manager::GetPenalty(const std::string& label) const { return FindByLabel(label); }

void Manager::FlagPenalty(const std::string& label, const adouble& value, bool listed) {
  // A slot is appended only when every existing one is in use; otherwise a record from an earlier
  // run is overwritten.
  if (flagged_count_ == flagged_penalties_.size()) flagged_penalties_.emplace_back();
  Info& record = flagged_penalties_[flagged_count_++];
  // An unlisted record keeps the label an earlier run left in it; listed_ false marks that text as
  // not its own.
  if (listed) record.label_.assign(label);
  record.score_ = value;
  record.listed_ = listed;
}

}  // namespace penalties
}  // namespace korvel
