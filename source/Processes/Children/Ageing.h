// Moves a proportion of every age class of its categories up one age in each time step that runs it.
#ifndef KORVEL_PROCESSES_CHILDREN_AGEING_H_
#define KORVEL_PROCESSES_CHILDREN_AGEING_H_

#include "Utilities/Types.h"

#include <memory>
#include <string>
#include <vector>

#include "Partition/Accessors/Categories.h"
#include "Processes/Process.h"

namespace korvel {

class Model;
namespace utilities {
namespace logging {
struct Origin;
}
}  // namespace utilities
namespace timesteps {
class Manager;
}

namespace processes {

class Ageing : public Process {
 public:
  Ageing();
  ~Ageing() override = default;

 protected:
  void DoValidate() override;
  void DoBuild() override;
  void DoReset() override {}
  void DoExecute() override;

 private:
  // Ends the run, located at the phase's insertion, where an initialisation phase runs this process in a time step
  // that has no proportion for it.
  void RequireProportionsForInitialisation(const utilities::logging::Origin& caller) const;
  // Every age class moves up one whole age, as a proportion of 1 moves it.
  static void MoveWholeAgeClasses(std::vector<adouble>& numbers, bool plus_group);

  std::shared_ptr<Model> model_;
  partition::accessors::Categories partition_;
  std::vector<std::string> category_labels_;
  std::vector<adouble> time_step_proportions_;
  // The proportion of each of the model's ordered time steps, by step index; NaN for a step that does not list
  // this process, so that running there is caught.
  std::vector<double> time_step_proportions_by_index_;
  const timesteps::Manager* time_steps_ = nullptr;
};

}  // namespace processes
}  // namespace korvel

#endif  // KORVEL_PROCESSES_CHILDREN_AGEING_H_
