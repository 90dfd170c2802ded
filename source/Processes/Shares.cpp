#include "Processes/Shares.h"

#include <sstream>

#include "InitialisationPhases/Manager.h"
#include "Model/Model.h"
#include "Processes/Process.h"
#include "Selectivities/Selectivity.h"
#include "TimeSteps/Manager.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/PassiveValues.h"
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

Shares::Shares(const char* rate_name, double rate, Selectivity& selectivity, const partition::Category& record)
    : rate_name_(rate_name), rate_(rate), selectivity_(selectivity), record_(record) {}

ShareAboveOne Shares::FindAboveOne() const {
  const std::size_t ages = record_.data_.size();
  if (ages == 0) return ShareAboveOne();
  // The cached values do not move while they are read: no active number is made here.
  const utilities::PassiveValues values(selectivity_.GetResult(record_.min_age_));
  unsigned age = record_.min_age_;
  for (std::size_t i = 0; i < ages; ++i, ++age) {
    const double selected = values(selectivity_.GetResult(age));
    const double share = rate_ * selected;
    if (share > 1.0) return {true, age, selected, share};
  }
  return ShareAboveOne();
}

std::string Shares::Words(const ShareAboveOne& found) const {
  std::ostringstream words;
  words << "the share " << utilities::ExactText(found.share) << " of the fish at age " << found.age
        << " of the category " << record_.name_ << " (" << rate_name_ << " " << utilities::ExactText(rate_) << " x "
        << utilities::ExactText(found.selectivity) << ", the selectivity " << selectivity_.label()
        << " at that age) is more than 1: it would take more fish than there are, and "
        << "leave a number at age below 0";
  return words.str();
}

void Shares::RefuseAboveOne(const Process& process) const {
  const ShareAboveOne above = FindAboveOne();
  if (!above.found) return;
  LOG_FATAL() << process.location() << ": " << WhereTheModelStands() << ", " << Words(above);
}

}  // namespace processes
}  // namespace korvel
