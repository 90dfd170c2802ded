// Creates the process kind named by a block type and its type line.
#ifndef KORVEL_PROCESSES_FACTORY_H_
#define KORVEL_PROCESSES_FACTORY_H_

#include <memory>
#include <string>
#include <vector>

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
  // The sub-types of its table, in the table's order.
  static std::vector<std::string> SubTypes();
  // The type lines a block of the kind keyword may have: the rest of every kind that begins with the keyword and
  // "_", and the empty one where the keyword alone is a kind.
  static std::vector<std::string> SubTypes(const std::string& kind_keyword);
};

}  // namespace processes
}  // namespace korvel

#endif  // KORVEL_PROCESSES_FACTORY_H_
