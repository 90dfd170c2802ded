// Prints every stored link of the MCMC chain, its score and its estimate values, at the end of an MCMC run.
#ifndef KORVEL_REPORTS_CHILDREN_MCMCCHAIN_H_
#define KORVEL_REPORTS_CHILDREN_MCMCCHAIN_H_

#include "Reports/Report.h"

namespace korvel {
namespace reports {

class MCMCChain : public Report {
 public:
  MCMCChain();
  ~MCMCChain() override = default;

 protected:
  void DoValidate() override {}
  void DoBuild() override {}
  void DoExecute() override;
};

}  // namespace reports
}  // namespace korvel

#endif  // KORVEL_REPORTS_CHILDREN_MCMCCHAIN_H_
