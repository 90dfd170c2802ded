#include "Processes/Factory.h"

#include "Processes/Manager.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace processes {

std::shared_ptr<Process> Factory::Create(std::string object_type, std::string sub_type) {
  if (object_type != "process" && object_type != "processes") {
    LOG_INFO() << "Changing object_type (" << object_type << ") and sub_type (" << sub_type
               << ") to the standard declaration format";
    sub_type = sub_type.empty() ? object_type : object_type + "_" + sub_type;
    object_type = "process";
    LOG_INFO() << "Finished modification of object_type (" << object_type << ") and sub_type (" << sub_type << ")";
  }

  std::shared_ptr<Process> result;
  // The process kinds join this table as they are built.

  if (result) Manager::Instance().AddObject(result);
  return result;
}

}  // namespace processes
}  // namespace korvel
