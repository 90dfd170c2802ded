// The lognormal likelihood under its second keyword, "lognormal_with_q": every score and draw is the lognormal one.
#ifndef KORVEL_LIKELIHOODS_CHILDREN_LOGNORMALWITHQ_H_
#define KORVEL_LIKELIHOODS_CHILDREN_LOGNORMALWITHQ_H_

#include "Likelihoods/Children/LogNormal.h"

namespace korvel {
namespace likelihoods {

class LogNormalWithQ : public LogNormal {};

}  // namespace likelihoods
}  // namespace korvel

#endif  // KORVEL_LIKELIHOODS_CHILDREN_LOGNORMALWITHQ_H_
