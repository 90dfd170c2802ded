// What the curves given as a list of values between the ages l and h share: the two ages and the list v, which
// is estimable element by element.
#ifndef KORVEL_SELECTIVITIES_CHILDREN_AGERANGEVALUES_H_
#define KORVEL_SELECTIVITIES_CHILDREN_AGERANGEVALUES_H_

#include "Utilities/Types.h"

#include <memory>
#include <string>
#include <vector>

#include "Selectivities/Selectivity.h"

namespace korvel {
namespace selectivities {

class AgeRangeValues : public Selectivity {
 public:
  ~AgeRangeValues() override = default;

 protected:
  // The curves describe l and h in their own words in the query output, and accept each value of v in their own
  // range.
  AgeRangeValues(std::shared_ptr<Model> model, const std::string& l_description, const std::string& h_description,
                 const base::Range& v_range = base::Range());

  unsigned l_ = 0;
  unsigned h_ = 0;
  std::vector<adouble> v_;
};

}  // namespace selectivities
}  // namespace korvel

#endif  // KORVEL_SELECTIVITIES_CHILDREN_AGERANGEVALUES_H_
