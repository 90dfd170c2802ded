// Prints every kept link of the MCMC chain, its score and its estimate values, each as the chain keeps it, and
// closes the text at the end of an MCMC run.
#ifndef KORVEL_REPORTS_CHILDREN_MCMCCHAIN_H_
#define KORVEL_REPORTS_CHILDREN_MCMCCHAIN_H_

#include "MCMC/LinkWriter.h"
#include "Reports/Report.h"

namespace korvel {
namespace reports {

class MCMCChain : public Report, public mcmc::LinkWriter {
 public:
  MCMCChain();
  ~MCMCChain() override = default;

  // Appends the link's line, after the report's header for the first link, and hands it to the report thread.
  void WriteLink(unsigned position, const mcmc::ChainLink& link) override;

 protected:
  void DoValidate() override {}
  void DoBuild() override {}
  // Writes the end line, once the chain is complete.
  void DoExecute() override;

 private:
  void WriteHeaderOnce();

  bool header_written_ = false;
};

}  // namespace reports
}  // namespace korvel

#endif  // KORVEL_REPORTS_CHILDREN_MCMCCHAIN_H_
