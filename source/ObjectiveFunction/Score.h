// One labelled component of the objective function's total score.
#ifndef KORVEL_OBJECTIVEFUNCTION_SCORE_H_
#define KORVEL_OBJECTIVEFUNCTION_SCORE_H_

#include "Utilities/Types.h"

#include <string>

namespace korvel {
namespace objective {

struct Score {
  // "obs->label", "obs->label-year", "penalty->label", "prior->label" or "additional_prior->label".
  std::string label_;
  // The component's value; the total sums the component itself, so that its derivatives reach the total.
  adouble score_;
};

}  // namespace objective
}  // namespace korvel

#endif  // KORVEL_OBJECTIVEFUNCTION_SCORE_H_
