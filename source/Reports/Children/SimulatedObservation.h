// Writes one observation's block again in configuration syntax after each simulation candidate, with the
// simulated observed values in place of the real ones, so that the text reads back as an observation block.
#ifndef KORVEL_REPORTS_CHILDREN_SIMULATEDOBSERVATION_H_
#define KORVEL_REPORTS_CHILDREN_SIMULATEDOBSERVATION_H_

#include <memory>
#include <string>

#include "Reports/Report.h"

namespace korvel {

class Observation;

namespace reports {

class SimulatedObservation : public Report {
 public:
  SimulatedObservation();
  ~SimulatedObservation() override = default;

 protected:
  void DoValidate() override {}
  // Finds the observation; a label that names none ends the run before the model runs.
  void DoBuild() override;
  void DoExecute() override;

 private:
  // The likelihood the candidates are drawn with: the observation's own, or its simulation likelihood when its
  // own is "none".
  std::string SimulatedLikelihood() const;

  std::string observation_label_;
  std::shared_ptr<korvel::Observation> observation_;
};

}  // namespace reports
}  // namespace korvel

#endif  // KORVEL_REPORTS_CHILDREN_SIMULATEDOBSERVATION_H_
