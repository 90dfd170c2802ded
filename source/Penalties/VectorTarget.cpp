/*
 * Resolves a vector penalty's parameter name to the object's registered list or year map and keeps
 * a pointer to it. Later reads therefore see the values as they stand when the penalty is scored.
 * Any other kind of estimable, or a target without values, is reported as fatal.
 */
#include "Penalties/VectorTarget.h"

#include "ObjectsFinder/ObjectsFinder.h"

namespace korvel {
namespace penalties {

void VectorTarget::Resolve(const base::Object& owner, std::string& parameter,
                           const utilities::logging::Origin& caller) {
  // Both pointers are cleared first, so a second Resolve leaves only the kind found this time set,
  // and size and ForEach read a single source.
  estimable_map_ = nullptr;
  estimable_vector_ = nullptr;

  ObjectsFinder::Target found = ObjectsFinder::FindTarget(owner, parameter, ObjectsFinder::Naming::kAsWritten, caller);
  const std::string location = owner.parameters().location("parameter");
  // Only a vector or an unsigned map sets a pointer; every other kind is refused here.
  switch (found.object->GetEstimableType(found.estimable)) {
    case Estimable::kVector:
      estimable_vector_ = found.object->GetEstimableVector(found.estimable);
      break;
    case Estimable::kUnsignedMap:
      estimable_map_ = found.object->GetEstimableUMap(found.estimable);
      break;
    case Estimable::kSingle:
      LOG_FATAL_FOR(caller) << location << ": parameter " << parameter
                            << " is a single value. A vector penalty needs a list of values or values by year";
      break;
    case Estimable::kStringMap:
      LOG_FATAL_FOR(caller) << location << ": parameter " << parameter
                            << " holds values keyed by text. A vector penalty needs a list of values or values by year";
      break;
    default:
      LOG_CODE_ERROR_FOR(caller) << "The estimable " << parameter << " is registered with no known kind";
  }

  // The smoothing starts from a first value and the average divides by the count.
  if (size() == 0) LOG_FATAL_FOR(caller) << location << ": parameter " << parameter << " has no values to penalise";
}

// Gives 0 when neither pointer is set, as before Resolve; the vector is checked first, matching
// ForEach.
std::size_t VectorTarget::size() const {
  if (estimable_vector_ != nullptr) return estimable_vector_->size();
  if (estimable_map_ != nullptr) return estimable_map_->size();
  return 0;
}

}  // namespace penalties
}  // namespace korvel
