#include "InitialisationPhases/Children/Iterative.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "DerivedQuantities/Manager.h"
#include "InitialisationPhases/Manager.h"
#include "Model/Model.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Processes/Manager.h"
#include "TimeSteps/Manager.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace initialisationphases {

namespace {

// "time_step(process)=new_process" or "time_step=new_process" into its pieces; a run of separators is one cut.
std::vector<std::string> SplitInsertion(const std::string& value) {
  std::vector<std::string> pieces;
  boost::split(pieces, value, boost::is_any_of("()="), boost::token_compress_on);
  return pieces;
}

// The size of a share as a percentage with one decimal, "22.3%".
std::string Percent(double share) {
  std::ostringstream text;
  text << std::round(std::fabs(share) * 1000.0) / 10.0 << "%";
  return text.str();
}

}  // namespace

Iterative::Iterative() {
  parameters_.Bind<unsigned>("years", &years_,
                             "The number of years for which the phase runs the time steps, at most 100000");
  parameters_.Bind<std::string>(
      "insert_processes", &insert_processes_,
      "Processes that this phase runs in addition, each written time_step(process)=new_process to run new_process just "
      "before process in that time step, or time_step=new_process to run it first",
      parameterlist::Presence::kOptional);
  parameters_.Bind<std::string>("exclude_processes", &exclude_processes_,
                                "Processes that this phase does not run, in any time step (the example leaves out its "
                                "fishing); each must be one that a time step runs",
                                parameterlist::Presence::kOptional);
}

void Iterative::Execute() {
  timesteps::Manager::Instance().ExecuteInitialisation(lists_, years_);
  if (ran_) return;
  ran_ = true;
  WarnIfOffEquilibrium();
}

void Iterative::WarnIfOffEquilibrium() const {
  // Off by less than this is the settling of any finite phase, not a mistake.
  constexpr double kTolerance = 0.01;
  const unsigned phase = initialisationphases::Manager::Instance().current_phase_index();
  for (const std::shared_ptr<DerivedQuantity>& quantity : derivedquantities::Manager::Instance().objects()) {
    const std::vector<double> values = quantity->InitialisationValuesOf(phase);
    // One value a year, or several where the quantity records after several time steps: the last of each year.
    if (years_ < 3 || values.size() < 3 || values.size() % years_ != 0) continue;
    const std::size_t per_year = values.size() / years_;
    const double last = values.back();
    const double year_before = values[values.size() - 1 - per_year];
    const double two_before = values[values.size() - 1 - 2 * per_year];
    const double change = last - year_before;
    const double earlier_change = year_before - two_before;
    if (!(std::fabs(change) > kTolerance * 1e-3 * std::fabs(last))) continue;
    const double ratio = change / earlier_change;
    std::ostringstream words;
    words << parameters_.location("years") << ": the initialisation phase " << label_ << " runs " << years_
          << " years, too few for the stock to settle: the derived quantity " << quantity->label() << " is ";
    if (ratio > 0.0 && ratio < 1.0) {
      // Changes falling by the ratio each year add up to change x ratio / (1 - ratio) more.
      const double equilibrium = last + change * ratio / (1.0 - ratio);
      const double off = (last - equilibrium) / equilibrium;
      if (!(equilibrium > 0.0) || !(std::fabs(off) > kTolerance)) continue;
      words << last << " at its end, " << Percent(off) << " " << (off < 0.0 ? "below" : "above") << " the "
            << equilibrium << " that it heads for, so a B0 taken there is that far off";
    } else {
      words << "still changing by " << Percent(change / last) << " a year at its end, where it should have settled";
    }
    words << ". Give years enough for the oldest ages to fill, several times the span of ages";
    LOG_WARNING() << words.str();
  }
}

unsigned Iterative::RunsPerYear(const std::string& process_label) const {
  unsigned count = 0;
  for (const TimeStep::InitialisationList* list : lists_) {
    for (const std::shared_ptr<Process>& process : list->processes) {
      if (process->label() == process_label) ++count;
    }
  }
  return count;
}

void Iterative::DoValidate() {
  if (years_ > Model::kMaxYears) {
    LOG_FATAL_P("years") << ": years (" << years_ << ") is more than " << Model::kMaxYears
                         << ", the most years a model or an initialisation phase may run";
  }
  for (const std::string& value : insert_processes_) {
    std::vector<std::string> pieces = SplitInsertion(value);
    if (pieces.size() < 2 || pieces.size() > 3) {
      LOG_FATAL_P("insert_processes") << " value " << value
                                      << " does not match the format time_step(process)=new_process = "
                                      << pieces.size();
    }
    // A separator at either end leaves the time step or the new process empty, e.g. "step(process)".
    if (pieces.front().empty() || pieces.back().empty()) {
      LOG_FATAL_P("insert_processes")
          << " value " << value
          << " does not match the format time_step(process)=new_process: the time step and the new process"
          << " must both be given";
    }
  }
}

void Iterative::DoBuild() {
  ran_ = false;
  // By default the phase runs every process of every time step.
  time_steps_ = timesteps::Manager::Instance().ordered_time_steps();
  lists_.clear();
  for (const auto& time_step : time_steps_) {
    time_step->SetInitialisationProcessLabels(label_, time_step->process_labels());
    lists_.push_back(time_step->InitialisationListFor(label_));
  }

  for (const std::string& value : insert_processes_) {
    std::vector<std::string> pieces = SplitInsertion(value);
    const std::string& time_step_label = pieces[0];
    const std::string& new_process = pieces.back();
    std::shared_ptr<TimeStep> time_step = timesteps::Manager::Instance().GetTimeStep(time_step_label);
    if (!time_step) {
      LOG_FATAL_P("insert_processes") << " value " << value
                                      << ObjectsFinder::NamesNo("time step", time_step_label,
                                                                timesteps::Manager::Instance().labels());
    }
    if (!TimeStep::IsProcessDefined(new_process)) {
      LOG_FATAL_P("insert_processes") << " value " << value
                                      << ObjectsFinder::NamesNo("process", new_process,
                                                                processes::Manager::Instance().labels());
    }

    std::vector<std::string> labels = time_step->GetInitialisationProcessLabels(label_);
    auto position = labels.begin();
    if (pieces.size() == 3) {
      const std::string& target = pieces[1];
      position = std::find(labels.begin(), labels.end(), target);
      if (position == labels.end()) {
        LOG_FATAL_P("insert_processes") << " process " << target << " does not exist in time step " << time_step_label;
      }
    }
    labels.insert(position, new_process);
    time_step->SetInitialisationProcessLabels(label_, labels);
  }

  for (const std::string& excluded : exclude_processes_) {
    std::size_t removed = 0;
    for (const auto& time_step : time_steps_) {
      std::vector<std::string> labels = time_step->GetInitialisationProcessLabels(label_);
      auto kept_end = std::remove(labels.begin(), labels.end(), excluded);
      removed += static_cast<std::size_t>(labels.end() - kept_end);
      labels.erase(kept_end, labels.end());
      time_step->SetInitialisationProcessLabels(label_, labels);
    }
    if (removed == 0) {
      LOG_FATAL_P("exclude_processes")
          << " process " << excluded << " does not exist in any time steps to be excluded. Please check your spelling";
    }
  }
}

}  // namespace initialisationphases
}  // namespace korvel
