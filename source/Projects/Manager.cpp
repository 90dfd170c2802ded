#include "Projects/Manager.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace projects {

void Manager::Update(unsigned year) {
  LOG_TRACE();
  for (const ObjectPtr& project : objects_) project->Update(year);
}

}  // namespace projects
}  // namespace korvel
