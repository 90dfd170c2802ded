#include "Projects/Factory.h"

#include "Projects/Children/Constant.h"
#include "Projects/Manager.h"

namespace korvel {
namespace projects {

std::shared_ptr<Project> Factory::Create(const std::string& object_type, const std::string& sub_type) {
  std::shared_ptr<Project> result;
  if (object_type != "project" && object_type != "projects") return result;

  if (sub_type == "constant") result = std::make_shared<projects::Constant>();

  if (result) Manager::Instance().AddObject(result);
  return result;
}

}  // namespace projects
}  // namespace korvel
