// The prior kinds that an "estimate" block's type line names, in one table: for each, the estimate it makes. The
// estimate binds the prior's own keywords, of which a block gives one value per target and each estimate takes one.
#ifndef KORVEL_ESTIMATES_PRIORKINDS_H_
#define KORVEL_ESTIMATES_PRIORKINDS_H_

#include <memory>
#include <string>
#include <vector>

namespace korvel {
class Estimate;

namespace estimates {

struct PriorKind {
  const char* keyword;
  std::shared_ptr<Estimate> (*make_estimate)();
};

// The row whose keyword is exactly the text, or null.
const PriorKind* FindPriorKind(const std::string& keyword);
// Every row's keyword, in the table's order.
std::vector<std::string> PriorKindKeywords();

}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_PRIORKINDS_H_
