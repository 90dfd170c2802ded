// A catchability that is one free, estimable value q.
#ifndef KORVEL_CATCHABILITIES_CHILDREN_FREE_H_
#define KORVEL_CATCHABILITIES_CHILDREN_FREE_H_

#include "Catchabilities/Catchability.h"
#include "Model/StateChecks.h"

namespace korvel {
namespace catchabilities {

class Free : public Catchability {
 public:
  // Binds q and registers it as the estimable "q".
  Free();
  ~Free() override = default;

  // A copy of q, so that a taped evaluation carries the dependence on it.
  adouble GetQ() const override { return q_; }
  // Refuses a q of 0 or below that no estimate moves (the estimates are known once the model has validated). An
  // estimate may move q from such a value, as from any start within its bounds.
  void Build() override;
  // The comparison of the active q with 0 is recorded on a tape that is recording, so that a kept tape is recorded
  // again, the model running, wherever q crosses 0. Notes q, for a fit's warning, either way.
  void RefuseQNotAboveZero() override;

 protected:
  void DoValidate() override {}

 private:
  adouble q_ = 0.0;
  // The limit of 0 that q must be above, through which the catchability refuses a q at or below it.
  model::StateChecks::Limit q_limit_{*this, model::StateChecks::Limit::Kind::kQAboveZero};
};

}  // namespace catchabilities
}  // namespace korvel

#endif  // KORVEL_CATCHABILITIES_CHILDREN_FREE_H_
