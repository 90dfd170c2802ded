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

 protected:
  void DoValidate() override;
  void DoBuild() override;
  void DoReset() override {}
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
  // The ratio of each of the model's ordered time steps, by step index; NaN for a step that does not hold the
  // process, so that running there is caught.
  std::vector<double> ratio_by_time_step_index_;
};

}  // namespace processes
}  // namespace korvel

#endif  // KORVEL_PROCESSES_CHILDREN_MORTALITYCONSTANTRATE_H_
