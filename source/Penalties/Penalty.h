// The base of every penalty: a term that the objective function adds to the total score.
#ifndef KORVEL_PENALTIES_PENALTY_H_
#define KORVEL_PENALTIES_PENALTY_H_

#include "Utilities/Types.h"

#include "BaseClasses/Object.h"

namespace korvel {

class Penalty : public base::Object {
 public:
  // Binds the keywords every penalty accepts: label and type.
  Penalty();
  ~Penalty() override = default;

  // Populates the parameters, then runs the type's own checks.
  void Validate();
  // Resolves the type's target.
  void Build() { DoBuild(); }
  // A penalty keeps nothing that a model run changes; the manager's reset forgets the flagged amounts.
  void Reset() {}

  // The penalty's current term; asked only of penalties that have a score.
  virtual adouble GetScore() = 0;
  bool has_score() const { return has_score_; }

 protected:
  virtual void DoValidate() = 0;
  virtual void DoBuild() = 0;

  // False for penalties that only flag amounts through the manager.
  bool has_score_ = true;
};

}  // namespace korvel

#endif  // KORVEL_PENALTIES_PENALTY_H_
