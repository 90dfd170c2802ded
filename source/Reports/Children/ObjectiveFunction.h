// Prints each labelled component of the objective function and its total at the end of a run.
#ifndef KORVEL_REPORTS_CHILDREN_OBJECTIVEFUNCTION_H_
#define KORVEL_REPORTS_CHILDREN_OBJECTIVEFUNCTION_H_

#include "Reports/Report.h"

namespace korvel {
namespace reports {

class ObjectiveFunction : public Report {
 public:
  ObjectiveFunction();
  ~ObjectiveFunction() override = default;

 protected:
  void DoValidate() override {}
  void DoBuild() override {}
  void DoExecute() override;
};

}  // namespace reports
}  // namespace korvel

#endif  // KORVEL_REPORTS_CHILDREN_OBJECTIVEFUNCTION_H_
