// A project that writes one fixed value into its target in the years it applies to.
#ifndef KORVEL_PROJECTS_CHILDREN_CONSTANT_H_
#define KORVEL_PROJECTS_CHILDREN_CONSTANT_H_

#include "Utilities/Types.h"

#include "Projects/Project.h"

namespace korvel {
namespace projects {

class Constant : public Project {
 public:
  Constant();
  ~Constant() override = default;

 protected:
  void DoValidate() override {}
  void DoBuild() override {}
  void DoReset() override {}
  void DoUpdate() override;

 private:
  adouble value_ = 0.0;
};

}  // namespace projects
}  // namespace korvel

#endif  // KORVEL_PROJECTS_CHILDREN_CONSTANT_H_
