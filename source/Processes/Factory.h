// Creates the process kind named by a block type and its type line.
#ifndef KORVEL_PROCESSES_FACTORY_H_
#define KORVEL_PROCESSES_FACTORY_H_

#include <memory>
#include <string>

#include "Processes/Process.h"

namespace korvel {
namespace processes {

class Factory {
 public:
  // A new process of the kind sub_type names, held by the manager, or an empty pointer for an unknown kind.
  static std::shared_ptr<Process> Create(const std::string& sub_type);
  // The same for a block whose keyword names the first part of the kind ("recruitment" with type beverton_holt is
  // the kind recruitment_beverton_holt).
  static std::shared_ptr<Process> Create(const std::string& kind_keyword, const std::string& sub_type);
};

}  // namespace processes
}  // namespace korvel

#endif  // KORVEL_PROCESSES_FACTORY_H_
