#include "Projects/Manager.h"

#include <algorithm>

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace projects {

void Manager::Build() {
  oldbase::Manager<projects::Manager, Project>::Build();
  targets_.clear();
  for (const ObjectPtr& project : objects_) {
    base::Object* target = project->target();
    if (std::find(targets_.begin(), targets_.end(), target) == targets_.end()) targets_.push_back(target);
  }
}

void Manager::RemoveAllObjects() {
  oldbase::Manager<projects::Manager, Project>::RemoveAllObjects();
  targets_.clear();
}

void Manager::Update(unsigned year) {
  LOG_TRACE();
  for (const ObjectPtr& project : objects_) project->Update(year);
  // Judged once every project has set its value, so that values set together are judged together.
  for (const ObjectPtr& project : objects_) project->RefuseValueThatBreaksARule();
  for (base::Object* target : targets_) target->RefreshDerivedValues();
}

}  // namespace projects
}  // namespace korvel
