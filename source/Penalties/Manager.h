// Owns every penalty in definition order and holds the amounts that process penalties flag during a model run.
#ifndef KORVEL_PENALTIES_MANAGER_H_
#define KORVEL_PENALTIES_MANAGER_H_

#include "Utilities/Types.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "BaseClasses/Manager.h"
#include "Penalties/FlaggedPenalties.h"
#include "Penalties/Info.h"
#include "Penalties/Penalty.h"

namespace korvel {
namespace penalties {

class Process;

class Manager : public oldbase::Manager<penalties::Manager, Penalty> {
 public:
  Manager() = default;
  ~Manager() override = default;

  // Releases the penalties and forgets the flagged amounts.
  void RemoveAllObjects() override;
  // Forgets the flagged amounts; the penalties themselves are not visited.
  void Reset() override;

  // The first penalty, in definition order, of type "process" with exactly this label; an empty pointer when
  // there is none, which the caller reports in its own words.
  std::shared_ptr<penalties::Process> GetProcessPenalty(const std::string& label) const;
  // The labels of the process penalties, the only ones a process may name.
  std::vector<std::string> ProcessPenaltyLabels() const;
  // The first penalty, in definition order, with exactly this label, or an empty pointer.
  std::shared_ptr<Penalty> GetPenalty(const std::string& label) const;
  // Appends the amount under the label; an amount not listed is carried in the objective's total alone.
  void FlagPenalty(const std::string& label, const adouble& value, bool listed = true);
  FlaggedPenalties flagged_penalties() const { return FlaggedPenalties(flagged_penalties_.data(), flagged_count_); }

 private:
  // Records are reused from run to run, with their label texts, so that flagging during the iteration does not
  // allocate once a run has flagged as many; only the first flagged_count_ belong to the current run.
  std::vector<Info> flagged_penalties_;
  std::size_t flagged_count_ = 0;
};

}  // namespace penalties
}  // namespace korvel

#endif  // KORVEL_PENALTIES_MANAGER_H_
