// The creator of each prior kind. They differ only in the prior keywords that their row of the prior table hands
// them, one list of values per keyword.
#ifndef KORVEL_ESTIMATES_CREATORS_CHILDREN_KINDS_H_
#define KORVEL_ESTIMATES_CREATORS_CHILDREN_KINDS_H_

#include "Estimates/Creators/Creator.h"

namespace korvel {
namespace estimates {
namespace creators {

class Beta final : public Creator {
 public:
  using Creator::Creator;
};
class Lognormal final : public Creator {
 public:
  using Creator::Creator;
};
class Normal final : public Creator {
 public:
  using Creator::Creator;
};
class NormalByStdev final : public Creator {
 public:
  using Creator::Creator;
};
class NormalLog final : public Creator {
 public:
  using Creator::Creator;
};
class Uniform final : public Creator {
 public:
  using Creator::Creator;
};
class UniformLog final : public Creator {
 public:
  using Creator::Creator;
};

}  // namespace creators
}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_CREATORS_CHILDREN_KINDS_H_
