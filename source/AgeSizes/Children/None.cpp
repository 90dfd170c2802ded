/*
 * Fills None's weights with 1.0: one per model age at build, and again at every reset.
 */
#include "AgeSizes/Children/None.h"

#include <algorithm>

#include "Model/Model.h"

namespace korvel {
namespace agesizes {

// At least one weight, so that front() has an element even with an age spread of 0.
void None::DoBuild() { weights_.assign(std::max(1u, Model::Instance()->age_spread()), 1.0); }

void None::DoReset() {
  for (adouble& weight : weights_) weight = 1.0;
}

}  // namespace agesizes
}  // namespace korvel
