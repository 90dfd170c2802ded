#include "Catchabilities/Children/Free.h"

namespace korvel {
namespace catchabilities {

Free::Free() {
  parameters_.Bind<adouble>("q", &q_, "The catchability amount");
  RegisterAsEstimable("q", &q_);
}

}  // namespace catchabilities
}  // namespace korvel
