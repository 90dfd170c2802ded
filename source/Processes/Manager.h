// Owns every process in configuration order and finds one by label.
#ifndef KORVEL_PROCESSES_MANAGER_H_
#define KORVEL_PROCESSES_MANAGER_H_

#include <memory>
#include <string>

#include "BaseClasses/Manager.h"
#include "Processes/Process.h"

namespace korvel {
namespace processes {

class Manager : public oldbase::Manager<processes::Manager, Process> {
 public:
  Manager() = default;
  // At least one process must exist.
  void Validate() override;
  std::shared_ptr<Process> GetProcess(const std::string& label) const;
  // Every process checks, in order, what it works out from the objects built after it.
  void Verify();
  // Every process in order warns of what the run just initialised holds that it can do nothing with.
  void WarnOfRun(const std::string& run);
};

}  // namespace processes
}  // namespace korvel

#endif  // KORVEL_PROCESSES_MANAGER_H_
