/*
 * Holds one estimable q and refuses values of it at or below 0 at two stages. At the build it is
 * fatal only when no estimate moves q. At each state check the limit notes q and refuses it when
 * it is not above 0.
 */
#include "Catchabilities/Children/Free.h"

#include "Estimates/Manager.h"
#include "Model/StateChecks.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {
namespace catchabilities {

Free::Free() {
  parameters_.Bind<adouble>("q", &q_,
                            "The catchability q: an abundance or biomass observation's expected index is q x the fish "
                            "(or the biomass) it sees");
  RegisterAsEstimable("q", &q_);
}

void Free::Build() {
  // !(q > 0) also catches a NaN q; a q that an estimate moves is left alone here.
  if (!(q_.value() > 0.0) && !estimates::Manager::Instance().EstimateOf(&q_))
    LOG_FATAL_P("q") << ": q (" << q_.value()
                     << ") cannot be less than or equal to 0.0 where no estimate moves it: every expected index of "
                        "the observations that use it would be "
                     << (q_.value() == 0.0 ? "0" : "below 0");
}

void Free::RefuseQNotAboveZero() {
  const double q = q_.value();
  // Noted before the test, so a fit's warning sees every q, both those held and those refused.
  q_limit_.Note(q);
  // When the comparison shows q above 0, nothing is refused and the method returns.
  if (model::StateChecks::Exceeds(q_, 0.0)) return;
  q_limit_.Refuse(KORVEL_CALLER(), parameters_.location("q"),
                  "q " + utilities::ExactText(q) + " of the catchability " + label_ +
                      " is not above 0: every expected index of the observations that use it would be " +
                      (q == 0.0 ? "0" : "below 0"));
}

}  // namespace catchabilities
}  // namespace korvel
