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
  // "ageing", "maturation", "mortality" and "recruitment" blocks are rewritten to
  // process blocks with a composed sub-type before the kind is chosen.
  static std::shared_ptr<Process> Create(std::string object_type, std::string sub_type);
};

}  // namespace processes
}  // namespace korvel

#endif  // KORVEL_PROCESSES_FACTORY_H_
