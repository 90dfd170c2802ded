// Natural mortality: each age of its categories loses fish at the rate m, scaled by the category's selectivity at
// that age and by the share of the year's mortality that belongs to the time step being run.
#ifndef KORVEL_PROCESSES_CHILDREN_MORTALITYCONSTANTRATE_H_
#define KORVEL_PROCESSES_CHILDREN_MORTALITYCONSTANTRATE_H_

#include "Utilities/Types.h"

#include <memory>
#include <string>
#include <vector>

#include "Partition/Accessors/Categories.h"
#include "Processes/Process.h"

namespace korvel {

class Model;
class Selectivity;
namespace timesteps {
class Manager;
}

namespace processes {

class MortalityConstantRate : public Process {
 public:
  MortalityConstantRate();
  ~MortalityConstantRate() override = default;

  // The survival fractions follow a selectivity that a project has changed.
  void RefreshDerivedValues() override { DoReset(); }

 protected:
  void DoValidate() override;
  void DoBuild() override;
  // The survival fractions depend on m and the selectivities, which an estimate may have changed since the last
  // run; they are worked out afresh at the first execution after the reset, once the selectivities have reset too.
  void DoReset() override;
  void DoExecute() override;

 private:
  std::vector<std::string> category_labels_;
  // One rate per category label once validated; estimable.
  std::vector<adouble> m_;
  // One ratio per time step that holds the process, in the model's order, summing to 1 once built.
  std::vector<adouble> ratios_;
  std::vector<std::string> selectivity_labels_;
  partition::accessors::Categories partition_;
  std::vector<std::shared_ptr<Selectivity>> selectivities_;
  std::shared_ptr<Model> model_;
  const timesteps::Manager* timesteps_manager_ = nullptr;
  // Fills the survival fractions of one ratio for the categories of the current year.
  void FillSurvivalFractions(std::size_t slot);
  // Warns at time_step_ratio, once the ratios are divided by their sum, when an initialisation phase runs the
  // process: it applies the whole of m wherever it runs it, so ratios other than 1 give it another mortality than
  // the model years.
  void WarnOfInitialisationRatios() const;

  // The distinct ratios the process runs with: slot 0 is the whole of m that an initialisation phase applies,
  // then one slot per other ratio of a time step that holds the process.
  std::vector<double> slot_ratios_;
  // The slot of each of the model's ordered time steps, by step index; kNoSlot for a step that does not hold the
  // process, so that running there is caught.
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
  std::vector<std::size_t> slot_by_time_step_index_;
  // exp(-s x (m x ratio)) by slot, category position and age position: the share of the fish each age keeps, the
  // same in every year of a run. A slot is filled at its first use after a build or a reset.
  std::vector<std::vector<std::vector<adouble>>> survival_fractions_;
  std::vector<char> slot_filled_;
};

}  // namespace processes
}  // namespace korvel

#endif  // KORVEL_PROCESSES_CHILDREN_MORTALITYCONSTANTRATE_H_
