/*
 * Finds the largest value a selectivity takes over a category's ages and compares the share it
 * gives with 1. MostSelectedAge scans the ages once, keeping the largest value both as a plain
 * double and as an active value. Shares reads that result together with a rate. When the share
 * passes 1 it refuses the state through the process's limit, with a message naming the share and
 * where the model stands in its run.
 */
#include "Processes/Shares.h"

#include <sstream>

#include "BaseClasses/Object.h"
#include "InitialisationPhases/Manager.h"
#include "Model/Model.h"
#include "Model/StateChecks.h"
#include "Selectivities/Selectivity.h"
#include "TimeSteps/Manager.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/Math/Recorded.h"
#include "Utilities/To.h"

namespace korvel {
namespace processes {

namespace {

// "in year 2000, time step one", or "in the initialisation phase warm_up, time step one".
std::string WhereTheModelStands() {
  const Model& model = *Model::Instance();
  std::ostringstream where;
  // During initialisation the message names the phase; otherwise it names the model year.
  if (model.state() == State::kInitialise) {
    const initialisationphases::Manager& phases = initialisationphases::Manager::Instance();
    // An index past the phases prints "?"; a step index past the time steps leaves the step out.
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
    const adouble& result = selectivity.GetResult(age);
    const double value = result.value();
    // Strictly greater, so ties keep the first age: values 0.5, 1, 1 at ages 1 to 3 give age 2.
    if (i == 0 || value > most.value) {
      most.age = age;
      most.value = value;
    }
    // Chosen with both sides recorded: the library's maximum has no Hessian.
    if (i == 0)
      most.largest = result;
    else
      most.largest = utilities::math::WherePositive(most.largest - result, most.largest, result);
  }
  return most;
}

// Compared on active values, so a tape records the comparison itself.
bool Shares::AboveOne() const { return model::StateChecks::Exceeds(rate_ * most_.largest, 1.0); }

// Only plain values are noted, so no tape records this.
void Shares::Note(model::StateChecks::Limit& limit) const { limit.Note(rate_.value() * most_.value); }

void Shares::RefuseAboveOne(model::StateChecks::Limit& limit) const {
  // The share is noted before the check, so it is kept whether or not the state is refused.
  Note(limit);
  if (AboveOne()) limit.Refuse(KORVEL_CALLER(), limit.owner().location(), WhereTheModelStands() + ", " + Words());
}

std::string Shares::Words() const {
  std::ostringstream words;
  const double rate = rate_.value();
  // With rate 0.8 and selectivity 1.5, the share printed is 1.2.
  words << "the share " << utilities::ExactText(rate * most_.value) << " of the fish at age " << most_.age
        << " of the category " << record_.name_ << " (" << rate_name_ << " " << utilities::ExactText(rate) << " x "
        << utilities::ExactText(most_.value) << ", the selectivity " << selectivity_.label()
        << " at that age) is more than 1: it would take more fish than there are, and leave a number at age below 0";
  return words.str();
}

}  // namespace processes
}  // namespace korvel
