// One amount flagged by a process penalty during a model run: "penalty(source)" and its score.
#ifndef KORVEL_PENALTIES_INFO_H_
#define KORVEL_PENALTIES_INFO_H_

#include "Utilities/Types.h"

#include <string>

namespace korvel {
namespace penalties {

struct Info {
  std::string label_;
  adouble score_;
  // Whether the amount is a named component of the objective, or only part of its total.
  bool listed_ = true;
};

}  // namespace penalties
}  // namespace korvel

#endif  // KORVEL_PENALTIES_INFO_H_
