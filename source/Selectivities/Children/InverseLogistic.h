// The inverse logistic curve: alpha minus the logistic curve of the same parameters.
#ifndef KORVEL_SELECTIVITIES_CHILDREN_INVERSELOGISTIC_H_
#define KORVEL_SELECTIVITIES_CHILDREN_INVERSELOGISTIC_H_

#include "Utilities/Types.h"

#include <memory>

#include "Selectivities/Children/LogisticShape.h"

namespace korvel {
namespace selectivities {

class InverseLogistic : public LogisticShape {
 public:
  InverseLogistic();
  explicit InverseLogistic(std::shared_ptr<Model> model);
  ~InverseLogistic() override = default;

 protected:
  void DoReset() override;
};

}  // namespace selectivities
}  // namespace korvel

#endif  // KORVEL_SELECTIVITIES_CHILDREN_INVERSELOGISTIC_H_
