// Creates the project type named by a "project" block's type line.
#ifndef KORVEL_PROJECTS_FACTORY_H_
#define KORVEL_PROJECTS_FACTORY_H_

#include <memory>
#include <string>
#include <vector>

#include "Projects/Project.h"

namespace korvel {
namespace projects {

class Factory {
 public:
  // A new project held by the manager, or an empty pointer for an unknown type.
  static std::shared_ptr<Project> Create(const std::string& sub_type);
  // The sub-types of its table, in the table's order.
  static std::vector<std::string> SubTypes();
};

}  // namespace projects
}  // namespace korvel

#endif  // KORVEL_PROJECTS_FACTORY_H_
