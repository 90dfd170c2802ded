// A simulate that would write one fixed value into its target; it keeps the keywords of a constant project.
#ifndef KORVEL_SIMULATES_CHILDREN_CONSTANT_H_
#define KORVEL_SIMULATES_CHILDREN_CONSTANT_H_

#include "Utilities/Types.h"

#include "Simulates/Simulate.h"

namespace korvel {
namespace simulates {

class Constant : public Simulate {
 public:
  Constant();
  ~Constant() override = default;

 protected:
  void DoValidate() override {}
  void DoBuild() override {}
  void DoReset() override {}

 private:
  adouble value_ = 0.0;
};

}  // namespace simulates
}  // namespace korvel

#endif  // KORVEL_SIMULATES_CHILDREN_CONSTANT_H_
