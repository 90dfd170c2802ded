// What takes each link of the MCMC chain as the chain keeps it. The chain report writes it out at once, so the
// sampler keeps no links, and a chain that stops part-way leaves every link kept until then in the report's file.
#ifndef KORVEL_MCMC_LINKWRITER_H_
#define KORVEL_MCMC_LINKWRITER_H_

#include "MCMC/ChainLink.h"

namespace korvel {
namespace mcmc {

class LinkWriter {
 public:
  virtual ~LinkWriter() = default;
  // position counts the links of the chain from 0, the start.
  virtual void WriteLink(unsigned position, const ChainLink& link) = 0;
};

}  // namespace mcmc
}  // namespace korvel

#endif  // KORVEL_MCMC_LINKWRITER_H_
