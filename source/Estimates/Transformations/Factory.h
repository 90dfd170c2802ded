// Creates the transformation named by an estimate's "transformation" keyword.
#ifndef KORVEL_ESTIMATES_TRANSFORMATIONS_FACTORY_H_
#define KORVEL_ESTIMATES_TRANSFORMATIONS_FACTORY_H_

#include <memory>
#include <string>

#include "Estimates/Transformations/Transformation.h"

namespace korvel {
namespace estimates {
namespace transformations {

class Factory {
 public:
  // "log", "inverse" or "sqrt", matched exactly; an empty pointer for any other text.
  static std::shared_ptr<Transformation> Create(const std::string& keyword);
};

}  // namespace transformations
}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_TRANSFORMATIONS_FACTORY_H_
