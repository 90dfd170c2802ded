// The parameters the logistic curves share: a50, ato95 and the height alpha, with their checks.
#ifndef KORVEL_SELECTIVITIES_CHILDREN_LOGISTICSHAPE_H_
#define KORVEL_SELECTIVITIES_CHILDREN_LOGISTICSHAPE_H_

#include "Utilities/Types.h"

#include <memory>
#include <string>

#include "Selectivities/Selectivity.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace selectivities {

class LogisticShape : public Selectivity {
 public:
  ~LogisticShape() override = default;

 protected:
  // origin is the concrete curve's, which its messages name; the curves name ato95 in their own words in the
  // query output.
  LogisticShape(utilities::logging::Origin origin, std::shared_ptr<Model> model, const std::string& ato95_description);
  // alpha, then ato95, must be above 0.
  void DoValidate() override;

  adouble a50_;
  adouble ato95_;
  adouble alpha_;

 private:
  utilities::logging::Origin origin_;
};

}  // namespace selectivities
}  // namespace korvel

#endif  // KORVEL_SELECTIVITIES_CHILDREN_LOGISTICSHAPE_H_
