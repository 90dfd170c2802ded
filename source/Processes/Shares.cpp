#include "Processes/Shares.h"

#include <sstream>

#include "InitialisationPhases/Manager.h"
#include "Model/Model.h"
#include "Processes/Process.h"
#include "Selectivities/Selectivity.h"
#include "TimeSteps/Manager.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {
namespace processes {

namespace {

// "in year 2000, time step one", or "in the initialisation phase warm_up, time step one".
std::string WhereTheModelStands() {
  const Model& model = *Model::Instance();
  std::ostringstream where;
  if (model.state() == State::kInitialise) {
    const initialisationphases::Manager& phases = initialisationphases::Manager::Instance();
    const unsigned phase = phases.current_phase_index();
    where << "in the initialisation phase "
          << (phase < phases.ordered_phases().size() ? phases.ordered_phases()[phase]->label() : std::string("?"));
  } else {
    where << "in year " << model.current_year();
  }
  const timesteps::Manager& time_steps = timesteps::Manager::Instance();
  const unsigned step = time_steps.current_time_step();
  if (step < time_steps.ordered_time_steps().size())
    where << ", time step " << time_steps.ordered_time_steps()[step]->label();
  return where.str();
}

}  // namespace

MostSelected MostSelectedAge(Selectivity& selectivity, const partition::Category& record) {
  MostSelected most;
  unsigned age = record.min_age_;
  for (std::size_t i = 0; i < record.data_.size(); ++i, ++age) {
    const double value = selectivity.GetResult(age).value();
    if (i == 0 || value > most.value) most = {age, value};
  }
  return most;
}

std::string Shares::Words() const {
  std::ostringstream words;
  words << "the share " << utilities::ExactText(rate_ * most_.value) << " of the fish at age " << most_.age
        << " of the category " << record_.name_ << " (" << rate_name_ << " " << utilities::ExactText(rate_) << " x "
        << utilities::ExactText(most_.value) << ", the selectivity " << selectivity_.label()
        << " at that age) is more than 1: it would take more fish than there are, and leave a number at age below 0";
  return words.str();
}

void Shares::Refuse(const Process& process) const {
  LOG_FATAL() << process.location() << ": " << WhereTheModelStands() << ", " << Words();
}

}  // namespace processes
}  // namespace korvel
