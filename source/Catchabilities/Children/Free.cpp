#include "Catchabilities/Children/Free.h"

namespace korvel {
namespace catchabilities {

Free::Free() {
  parameters_.Bind<adouble>("q", &q_,
                            "The catchability q: an abundance or biomass observation's expected index is q x the fish "
                            "(or the biomass) it sees");
  RegisterAsEstimable("q", &q_);
}

}  // namespace catchabilities
}  // namespace korvel
