// An "estimate" block of type uniform: the prior has no values of its own.
#ifndef KORVEL_ESTIMATES_CREATORS_CHILDREN_UNIFORM_H_
#define KORVEL_ESTIMATES_CREATORS_CHILDREN_UNIFORM_H_

#include "Estimates/Creators/Creator.h"

namespace korvel {
namespace estimates {
namespace creators {

class Uniform : public Creator {};

}  // namespace creators
}  // namespace estimates
}  // namespace korvel

#endif  // KORVEL_ESTIMATES_CREATORS_CHILDREN_UNIFORM_H_
