#include "InitialisationPhases/Children/Iterative.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/join.hpp>
#include <boost/algorithm/string/split.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "DerivedQuantities/Manager.h"
#include "InitialisationPhases/Manager.h"
#include "Model/Model.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Processes/Children/Ageing.h"
#include "Processes/Manager.h"
#include "Reports/Manager.h"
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

// Where a sequence heads, from its last values (three to five), by Wynn's epsilon algorithm: exact for a sequence
// that settles as one or two geometric series, and close for one still filling its oldest ages, whose changes shrink
// less than geometrically at first. Not a number where the values do not settle so.
double Extrapolated(const std::vector<double>& values) {
  // Column k of the table from column k - 1 and k - 2: e_k[i] = e_(k-2)[i + 1] + 1 / (e_(k-1)[i + 1] - e_(k-1)[i]).
  std::vector<double> before(values.size() + 1, 0.0);
  std::vector<double> column = values;
  double result = std::numeric_limits<double>::quiet_NaN();
  for (std::size_t k = 1; column.size() > 1; ++k) {
    std::vector<double> next;
    for (std::size_t i = 0; i + 1 < column.size(); ++i)
      next.push_back(before[i + 1] + 1.0 / (column[i + 1] - column[i]));
    before = column;
    column = next;
    // The even columns hold the estimates; an odd column is a working one.
    if (k % 2 == 0 && std::isfinite(column.back())) result = column.back();
  }
  return result;
}

}  // namespace

Iterative::Iterative() {
  parameters_.Bind<unsigned>("years", &years_,
                             "The number of years for which the phase runs the time steps, at most 100000. Where B0 "
                             "is taken from the phase's end and the spawning biomass there is still changing, a "
                             "warning says that the years are too few for the stock to settle");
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

void Iterative::Execute() { timesteps::Manager::Instance().ExecuteInitialisation(lists_, years_); }

void Iterative::WarnIfOffEquilibrium(unsigned phase, const DerivedQuantity& quantity, const std::string& run) const {
  // Off by less than this is the settling of any finite phase, not a mistake.
  constexpr double kTolerance = 0.01;
  const std::vector<double> values = quantity.InitialisationValuesOf(phase);
  // One value a year, or several where the quantity records after several time steps: the last of each year.
  if (years_ == 0 || values.empty() || values.size() % years_ != 0) return;
  const std::size_t per_year = values.size() / years_;
  std::vector<double> yearly;
  for (std::size_t year = std::min<std::size_t>(years_, 5); year > 0; --year)
    yearly.push_back(values[values.size() - 1 - (year - 1) * per_year]);

  // A phase of one or two years has too few ends of its own to extrapolate from. The first starts from the empty
  // partition: where it ages its fish, its ages fill one a year, and while its oldest are empty it has not settled.
  // A later one has settled where it changes no more from one year to the next: its last year is judged by its
  // change, that of a phase of one year from the end of the phase before it.
  const bool fills_its_ages = phase == 0 && yearly.size() < 3;
  // Fish recruited in its first year are at most years_ older by its end.
  if (fills_its_ages && (!AgesItsFish() || years_ + 1 >= Model::Instance()->age_spread())) return;
  if (yearly.size() == 1 && !fills_its_ages) {
    const std::vector<double> before = quantity.InitialisationValuesOf(phase - 1);
    if (before.empty()) return;
    yearly.insert(yearly.begin(), before.back());
  }
  const double last = yearly.back();
  // The empty partition the first phase starts from holds 0.
  const double previous = fills_its_ages ? 0.0 : yearly[yearly.size() - 2];
  const double change = last - previous;
  const double size = std::max(std::fabs(last), std::fabs(previous));
  if (!(std::fabs(change) > kTolerance * 1e-3 * size)) return;

  std::ostringstream words;
  words << parameters_.location("years") << ": " << (run.empty() ? "" : run + ", ") << "the initialisation phase "
        << label_ << " runs " << years_ << (years_ == 1 ? " year" : " years")
        << ", too few for the stock to settle: the derived quantity " << quantity.label() << " is ";
  if (yearly.size() >= 3) {
    // Only changes that shrink head for an equilibrium; a stock that no mortality holds back grows without end.
    const double change_before = previous - yearly[yearly.size() - 3];
    const bool shrinking = change * change_before > 0.0 && std::fabs(change) < 0.999 * std::fabs(change_before);
    const double equilibrium = Extrapolated(yearly);
    if (shrinking && std::isfinite(equilibrium) && equilibrium > 0.0 && (equilibrium - last) * change > 0.0) {
      const double off = (last - equilibrium) / equilibrium;
      if (!(std::fabs(off) > kTolerance)) return;
      words << last << " at its end, some " << Percent(off) << " " << (off < 0.0 ? "below" : "above") << " the "
            << equilibrium << " that it heads for, so a B0 taken there is that far off";
    } else {
      words << "still changing by " << Percent(change / size) << " a year at its end, where it should have settled";
    }
  } else if (fills_its_ages) {
    const Model& model = *Model::Instance();
    words << last << " at its end, where the ages " << model.min_age() << " to " << model.max_age()
          << " fill one a year from the empty partition the phase starts from: its oldest ages are still empty, so "
          << "a B0 taken there is off";
  } else {
    words << last << " at its end, " << (change > 0.0 ? "up " : "down ") << Percent(change / size) << " in its ";
    if (years_ == 1)
      words << "one year from the " << previous << " of the end of the phase before it";
    else
      words << "last year";
    words << ", and a settled stock changes no more from one year to the next, so a B0 taken there is off";
  }
  words << ". Give years enough for the oldest ages to fill, several times the span of ages";
  // What has been reported of the run so far is written out first, so that the warning follows it.
  reports::Manager::Instance().WaitUntilWritten();
  LOG_WARNING() << words.str();
}

bool Iterative::AgesItsFish() const {
  for (const TimeStep::InitialisationList* list : lists_) {
    for (const std::shared_ptr<Process>& process : list->processes) {
      if (dynamic_cast<const processes::Ageing*>(process.get()) != nullptr) return true;
    }
  }
  return false;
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
        LOG_FATAL_P("insert_processes") << " process " << target << " does not exist in time step " << time_step_label
                                        << ", which runs "
                                        << (labels.empty() ? "none" : boost::algorithm::join(labels, ", "))
                                        << " in this phase";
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
      std::vector<std::string> run;
      for (const auto& time_step : time_steps_) {
        for (const std::string& label : time_step->GetInitialisationProcessLabels(label_))
          if (std::find(run.begin(), run.end(), label) == run.end()) run.push_back(label);
      }
      LOG_FATAL_P("exclude_processes")
          << " process " << excluded << " does not exist in any time steps to be excluded. Please check your spelling: "
          << (run.empty() ? "the phase runs no process"
                          : "the processes the phase runs are " + boost::algorithm::join(run, ", "));
    }
  }
}

}  // namespace initialisationphases
}  // namespace korvel
