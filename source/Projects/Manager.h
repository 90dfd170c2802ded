// Owns every project in the order of its block and updates them all before each projection year.
#ifndef KORVEL_PROJECTS_MANAGER_H_
#define KORVEL_PROJECTS_MANAGER_H_

#include "BaseClasses/Manager.h"
#include "Projects/Project.h"

namespace korvel {
namespace projects {

class Manager : public oldbase::Manager<projects::Manager, Project> {
 public:
  Manager() = default;
  ~Manager() override = default;

  // Every project sets or restores its value for the year, in order.
  void Update(unsigned year);
};

}  // namespace projects
}  // namespace korvel

#endif  // KORVEL_PROJECTS_MANAGER_H_
