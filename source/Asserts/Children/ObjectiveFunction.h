// Checks the objective function's total at the end of the run against the configured value, exactly.
#ifndef KORVEL_ASSERTS_CHILDREN_OBJECTIVEFUNCTION_H_
#define KORVEL_ASSERTS_CHILDREN_OBJECTIVEFUNCTION_H_

#include "Utilities/Types.h"

#include "Asserts/Assert.h"

namespace korvel {
namespace asserts {

class ObjectiveFunction : public Assert {
 public:
  ObjectiveFunction();
  ~ObjectiveFunction() override = default;

  void Execute() override;
  // At the end of the run.
  bool ChecksEachIteration() const override { return false; }

 protected:
  void DoValidate() override {}
  // Joins the model's Finalise executors, which run after the run mode's driver.
  void DoBuild() override;

 private:
  adouble value_;
};

}  // namespace asserts
}  // namespace korvel

#endif  // KORVEL_ASSERTS_CHILDREN_OBJECTIVEFUNCTION_H_
