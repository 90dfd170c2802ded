/*
 * Checks that a configuration holds a process before the base manager validates each one. Verify
 * and WarnOfRun are passed to every stored process in the order the manager holds them.
 */
#include "Processes/Manager.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace processes {

void Manager::Validate() {
  LOG_TRACE();
  // Checked before the base validation, so an empty configuration stops here with a pointer to the
  // blocks it needs.
  if (objects_.empty())
    LOG_FATAL() << "The configuration file requires you specify at least one type of process. "
                << "E.g @recruitment, @mortality, @ageing";
  oldbase::Manager<processes::Manager, Process>::Validate();
}

std::shared_ptr<Process> Manager::GetProcess(const std::string& label) const { return FindByLabel(label); }

void Manager::Verify() {
  for (const std::shared_ptr<Process>& process : objects_) process->Verify();
}

void Manager::WarnOfRun(const std::string& run) {
  for (const std::shared_ptr<Process>& process : objects_) process->WarnOfRun(run);
}

}  // namespace processes
}  // namespace korvel
