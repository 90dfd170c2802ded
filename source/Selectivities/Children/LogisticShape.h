// The parameters the logistic curves share: a50, ato95 and the height alpha, with their checks.
#ifndef KORVEL_SELECTIVITIES_CHILDREN_LOGISTICSHAPE_H_
#define KORVEL_SELECTIVITIES_CHILDREN_LOGISTICSHAPE_H_

#include "Utilities/Types.h"

#include <memory>
#include <string>

#include "Selectivities/Selectivity.h"

namespace korvel {
namespace selectivities {

class LogisticShape : public Selectivity {
 public:
  ~LogisticShape() override = default;

 protected:
  // The curves name ato95 in their own words in the query output.
  LogisticShape(std::shared_ptr<Model> model, const std::string& ato95_description);
  // Each curve reports these from its own DoValidate, so the error names the curve's source.
  std::string ParameterError() const;

  adouble a50_;
  adouble ato95_;
  adouble alpha_;
};

}  // namespace selectivities
}  // namespace korvel

#endif  // KORVEL_SELECTIVITIES_CHILDREN_LOGISTICSHAPE_H_
