// The inverse logistic curve: alpha minus the logistic curve of the same parameters.
#ifndef KORVEL_SELECTIVITIES_CHILDREN_INVERSELOGISTIC_H_
#define KORVEL_SELECTIVITIES_CHILDREN_INVERSELOGISTIC_H_

#include "Utilities/Types.h"

#include <memory>

#include "Selectivities/Selectivity.h"

namespace korvel {
namespace selectivities {

class InverseLogistic : public Selectivity {
 public:
  InverseLogistic();
  explicit InverseLogistic(std::shared_ptr<Model> model);
  ~InverseLogistic() override = default;

 protected:
  void DoValidate() override;
  void DoReset() override;

 private:
  adouble a50_;
  adouble ato95_;
  adouble alpha_;
};

}  // namespace selectivities
}  // namespace korvel

#endif  // KORVEL_SELECTIVITIES_CHILDREN_INVERSELOGISTIC_H_
