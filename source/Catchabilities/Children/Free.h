// A catchability that is one free, estimable value q.
#ifndef KORVEL_CATCHABILITIES_CHILDREN_FREE_H_
#define KORVEL_CATCHABILITIES_CHILDREN_FREE_H_

#include "Catchabilities/Catchability.h"

namespace korvel {
namespace catchabilities {

class Free : public Catchability {
 public:
  // Binds q and registers it as the estimable "q".
  Free();
  ~Free() override = default;

  // A copy of q, so that a taped evaluation carries the dependence on it.
  adouble GetQ() const override { return q_; }

 protected:
  // Any value of q is accepted, zero and negative ones included.
  void DoValidate() override {}

 private:
  adouble q_ = 0.0;
};

}  // namespace catchabilities
}  // namespace korvel

#endif  // KORVEL_CATCHABILITIES_CHILDREN_FREE_H_
