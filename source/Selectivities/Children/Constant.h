// The flat curve: the same value c at every age, inside the model's ages or not.
#ifndef KORVEL_SELECTIVITIES_CHILDREN_CONSTANT_H_
#define KORVEL_SELECTIVITIES_CHILDREN_CONSTANT_H_

#include "Utilities/Types.h"

#include <memory>

#include "Selectivities/Selectivity.h"

namespace korvel {
namespace selectivities {

class Constant : public Selectivity {
 public:
  Constant();
  explicit Constant(std::shared_ptr<Model> model);
  ~Constant() override = default;

  // Nothing to cache: the value is c at every age.
  void Reset() override {}
  const adouble& GetResult(unsigned) override { return c_; }

 protected:
  bool StaysOneAtEveryAge() const override;
  void DoValidate() override;
  void DoReset() override;

 private:
  adouble c_;
};

}  // namespace selectivities
}  // namespace korvel

#endif  // KORVEL_SELECTIVITIES_CHILDREN_CONSTANT_H_
