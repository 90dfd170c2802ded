#include "InitialisationPhases/Children/Derived.h"

namespace korvel {
namespace initialisationphases {

// A derived phase has no keywords of its own, changes no time step and runs no process.
void Derived::Execute() {}

void Derived::DoValidate() {}

void Derived::DoBuild() {}

}  // namespace initialisationphases
}  // namespace korvel
