// A phase that runs nothing: it holds a position in the ordered phases, so later phases keep their indexes.
#ifndef KORVEL_INITIALISATIONPHASES_CHILDREN_DERIVED_H_
#define KORVEL_INITIALISATIONPHASES_CHILDREN_DERIVED_H_

#include "InitialisationPhases/InitialisationPhase.h"

namespace korvel {
namespace initialisationphases {

class Derived : public InitialisationPhase {
 public:
  Derived() = default;
  ~Derived() override = default;

  void Execute() override;

 protected:
  void DoValidate() override;
  void DoBuild() override;
};

}  // namespace initialisationphases
}  // namespace korvel

#endif  // KORVEL_INITIALISATIONPHASES_CHILDREN_DERIVED_H_
