// The base of every assert: an executor that checks a result of the run against a configured value and ends the
// run when the two differ.
#ifndef KORVEL_ASSERTS_ASSERT_H_
#define KORVEL_ASSERTS_ASSERT_H_

#include <string>

#include "BaseClasses/Executor.h"

namespace korvel {

class Assert : public base::Executor {
 public:
  // Binds the keywords every assert accepts: label and type.
  Assert();
  ~Assert() override = default;

  // Populates the parameters, then runs the type's own checks.
  void Validate();
  // Subscribes the assert where its check runs and resolves what it checks.
  void Build() { DoBuild(); }
  // An assert holds nothing that a model run changes.
  void Reset() {}

  void PreExecute() override {}
  // The check; a failure ends the run.
  void Execute() override = 0;
  // Whether the check runs inside every iteration of the model, so that every iteration must really run.
  virtual bool ChecksEachIteration() const = 0;

 protected:
  virtual void DoValidate() = 0;
  virtual void DoBuild() = 0;
  // "had actual value A when we expected E", both in the shortest text that reads back as the same number:
  // the comparison is exact, so values that differ must not read alike.
  static std::string Mismatch(double actual, double expected);
};

}  // namespace korvel

#endif  // KORVEL_ASSERTS_ASSERT_H_
