// The list or year-keyed map of model values that a vector penalty scores, found once from its estimable name and
// read in place: a list in its order, a map in ascending order of year.
#ifndef KORVEL_PENALTIES_VECTORTARGET_H_
#define KORVEL_PENALTIES_VECTORTARGET_H_

#include "Utilities/Types.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace korvel {
namespace penalties {

class VectorTarget {
 public:
  // Finds the values that the estimable name names; any index part is ignored, the whole list or map is used.
  // Returns the message of a failure, opened by location (the location of the penalty's "parameter"), or an empty
  // text when the target is found; the caller reports the message, so that it names the caller.
  std::string Resolve(const std::string& parameter, const std::string& location);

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
