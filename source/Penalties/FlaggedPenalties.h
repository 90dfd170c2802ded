// The amounts flagged since the last model reset, in flagging order, as the objective function reads them; valid
// until the next flag or reset.
#ifndef KORVEL_PENALTIES_FLAGGEDPENALTIES_H_
#define KORVEL_PENALTIES_FLAGGEDPENALTIES_H_

#include <cstddef>

#include "Penalties/Info.h"

namespace korvel {
namespace penalties {

class FlaggedPenalties {
 public:
  FlaggedPenalties(const Info* first, std::size_t count) : first_(first), count_(count) {}
  const Info* begin() const { return first_; }
  const Info* end() const { return first_ + count_; }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const Info& operator[](std::size_t index) const { return first_[index]; }

 private:
  const Info* first_;
  std::size_t count_;
};

}  // namespace penalties
}  // namespace korvel

#endif  // KORVEL_PENALTIES_FLAGGEDPENALTIES_H_
