/*
 * Binds the keywords that every penalty shares and fixes the order that validation follows.
 */
#include "Penalties/Penalty.h"

namespace korvel {

Penalty::Penalty() {
  parameters_.Bind<std::string>("label", &label_,
                                "The penalty's name, by which the objective function lists its score and a catch "
                                "event's penalty names a process penalty");
  parameters_.Bind<std::string>("type", &type_,
                                "The kind of penalty, one of the sub-types that korvel -q penalty lists");
}

void Penalty::Validate() {
  // The values are read into the bound members first, so the type's checks see them.
  parameters_.Populate();
  DoValidate();
}

}  // namespace korvel
