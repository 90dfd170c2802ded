#include "Penalties/VectorTarget.h"

#include <memory>

#include "BaseClasses/Object.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace penalties {

std::string VectorTarget::Resolve(const std::string& parameter, const std::string& location) {
  estimable_map_ = nullptr;
  estimable_vector_ = nullptr;

  std::string type, label, estimable, index;
  ObjectsFinder::SplitEstimableName(parameter, type, label, estimable, index);
  if (type.empty() || label.empty() || estimable.empty()) {
    return location + ": parameter " + parameter +
           " is not in the correct format. Correct format is object_type[label].estimable(array index)";
  }
  std::shared_ptr<base::Object> object = ObjectsFinder::FindObject(parameter);
  if (!object) return location + " " + parameter + " is not a valid estimable in the system";
  std::string unregistered = ObjectsFinder::UnregisteredEstimable(*object, parameter);
  if (!unregistered.empty()) return location + ": " + unregistered;

  switch (object->GetEstimableType(estimable)) {
    case Estimable::kVector:
      estimable_vector_ = object->GetEstimableVector(estimable);
      break;
    case Estimable::kUnsignedMap:
      estimable_map_ = object->GetEstimableUMap(estimable);
      break;
    case Estimable::kSingle:
      return location + ": parameter " + parameter +
             " is a single value. A vector penalty needs a list of values or values by year";
    case Estimable::kStringMap:
      return location + ": parameter " + parameter +
             " holds values keyed by text. A vector penalty needs a list of values or values by year";
    default:
      LOG_CODE_ERROR() << "Invalid estimable type: " << parameter;
  }

  if (size() == 0) return location + ": parameter " + parameter + " has no values to penalise";
  return "";
}

std::size_t VectorTarget::size() const {
  if (estimable_vector_ != nullptr) return estimable_vector_->size();
  if (estimable_map_ != nullptr) return estimable_map_->size();
  return 0;
}

}  // namespace penalties
}  // namespace korvel
