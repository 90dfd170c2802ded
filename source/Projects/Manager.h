// Owns every project in the order of its block and updates them all before each projection year.
#ifndef KORVEL_PROJECTS_MANAGER_H_
#define KORVEL_PROJECTS_MANAGER_H_

#include <vector>

#include "BaseClasses/Manager.h"
#include "BaseClasses/Object.h"
#include "Projects/Project.h"

namespace korvel {
namespace projects {

class Manager : public oldbase::Manager<projects::Manager, Project> {
 public:
  Manager() = default;
  ~Manager() override = default;

  // Builds every project, then lists the objects they write into, each once.
  void Build() override;
  void RemoveAllObjects() override;

  // Every project sets or restores its value for the year, in order, and a value set that breaks a rule of its
  // block ends the run; then every object written into works out again what it derives from its values, so that
  // the year's time steps use the values just set.
  void Update(unsigned year);

 private:
  std::vector<base::Object*> targets_;
};

}  // namespace projects
}  // namespace korvel

#endif  // KORVEL_PROJECTS_MANAGER_H_
