// The prior kinds that an "estimate" block's type line names, in one table: for each, the estimate it makes, the
// creator that turns a block into those estimates, and the prior's own keywords, of which a block gives one value
// per target and each estimate takes one.
#ifndef KORVEL_ESTIMATES_PRIORKINDS_H_
#define KORVEL_ESTIMATES_PRIORKINDS_H_

#include <memory>
#include <string>
#include <vector>

namespace korvel {
class Estimate;

namespace estimates {
class Creator;

// One of the prior's own keywords, with the description the creator binds it with.
struct PriorKeyword {
  const char* keyword;
  const char* description;
};

struct PriorKind {
  const char* keyword;
  std::shared_ptr<Estimate> (*make_estimate)();
  std::shared_ptr<Creator> (*make_creator)(const PriorKind& kind);
  std::vector<PriorKeyword> keywords;
};

// The row whose keyword is exactly the text, or null.
const PriorKind* FindPriorKind(const std::string& keyword);

}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_PRIORKINDS_H_
