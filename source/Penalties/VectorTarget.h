// The list or year-keyed map of model values that a vector penalty scores, found once from its estimable name and
// read in place: a list in its order, a map in ascending order of year.
#ifndef KORVEL_PENALTIES_VECTORTARGET_H_
#define KORVEL_PENALTIES_VECTORTARGET_H_

#include "Utilities/Types.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "BaseClasses/Object.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace penalties {

class VectorTarget {
 public:
  // Finds the values that the owner's "parameter" text names; any index part is ignored, the whole list or map is
  // used. A name that finds nothing, a single value, a map keyed by text and a target without values end the run,
  // located at the owner's "parameter" line and raised for caller.
  void Resolve(const base::Object& owner, std::string& parameter, const utilities::logging::Origin& caller);

  std::size_t size() const;
  // Calls visit with each value in order.
  template <typename Visitor>
  void ForEach(Visitor visit) const {
    if (estimable_vector_ != nullptr) {
      for (const adouble& value : *estimable_vector_) visit(value);
    } else if (estimable_map_ != nullptr) {
      for (const auto& year_value : *estimable_map_) visit(year_value.second);
    }
  }

 private:
  // Exactly one of the two is set once resolved; the object that registered the values owns them.
  std::map<unsigned, adouble>* estimable_map_ = nullptr;
  std::vector<adouble>* estimable_vector_ = nullptr;
};

}  // namespace penalties
}  // namespace korvel

#endif  // KORVEL_PENALTIES_VECTORTARGET_H_
