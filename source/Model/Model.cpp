#include "Model/Model.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "Catchabilities/Manager.h"
#include "Categories/Categories.h"
#include "Estimates/Manager.h"
#include "Families.h"
#include "GlobalConfiguration/GlobalConfiguration.h"
#include "InitialisationPhases/Manager.h"
#include "MCMC/MCMC.h"
#include "Minimisers/Manager.h"
#include "Model/StateChecks.h"
#include "ObjectiveFunction/ObjectiveFunction.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Observations/Manager.h"
#include "Partition/Partition.h"
#include "Processes/Manager.h"
#include "Profiles/Manager.h"
#include "Projects/Manager.h"
#include "Reports/Manager.h"
#include "Simulates/Manager.h"
#include "TimeSteps/Manager.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {

const std::shared_ptr<Model>& Model::Instance() {
  static std::shared_ptr<Model> instance = std::make_shared<Model>();
  return instance;
}

Model::Model() {
  LOG_TRACE();
  parameters_.Bind<unsigned>("start_year", &start_year_,
                             "The first year the model runs, after its initialisation phases");
  parameters_.Bind<unsigned>("final_year", &final_year_,
                             "The last year the model runs, at least start_year; a model spans at most 100000 years");
  parameters_.Bind<unsigned>("min_age", &min_age_, "The youngest age of the partition");
  parameters_.Bind<unsigned>(
      "max_age", &max_age_, "The oldest age of the partition, at least min_age; the partition holds at most 1000 ages");
  parameters_.Bind<bool>("age_plus", &age_plus_,
                         "true: the oldest age is a plus group, which keeps its fish as they age; false: fish that age "
                         "beyond max_age leave the partition",
                         false);
  parameters_.Bind<std::string>("initialisation_phases", &initialisation_phases_,
                                "The labels of the initialisation phases that build the population before start_year, "
                                "run in this order; without any the model starts from an empty partition",
                                parameterlist::Presence::kOptional);
  parameters_.Bind<std::string>("time_steps", &time_steps_,
                                "The labels of the time steps that make up each year, in the order they run",
                                parameterlist::Presence::kRequired);
  parameters_.Bind<unsigned>("projection_final_year", &projection_final_year_,
                             "The last year a projection run (-f) projects to, above final_year; a projection run "
                             "without it stops with an error",
                             0);
}

std::vector<unsigned> Model::years() const {
  // Counted in 64 bits, so that a final year of 4294967295 still ends the loop; every year counted is at most
  // final_year_ or projection_final_year_, so it fits back into their type.
  std::vector<unsigned> result;
  for (std::uint64_t year = start_year_; year <= final_year_; ++year) result.push_back(static_cast<unsigned>(year));
  for (std::uint64_t year = std::uint64_t(final_year_) + 1; year <= projection_final_year_; ++year)
    result.push_back(static_cast<unsigned>(year));
  return result;
}

void Model::Subscribe(State::Type state, std::shared_ptr<base::Executor> executor) {
  executors_[state].push_back(executor);
}

void Model::RunExecutors(State::Type state) {
  for (const auto& executor : executors_[state]) executor->Execute();
}

void Model::Start(RunMode::Type run_mode) {
  LOG_TRACE();
  run_mode_ = run_mode;
  simulation_judged_ = false;
  if (state_ != State::kStartUp)
    LOG_CODE_ERROR() << "Model state should always be startup when entering the start method";

  reports::Manager& reports = reports::Manager::Instance();
  reports.Execute(state_);

  LOG_INFO() << "Model: State Change to Validate";
  state_ = State::kValidate;
  Validate();
  // Set before the model builds, so that every object builds from them as from the configured values.
  const std::string& estimate_value_file = GlobalConfiguration::Instance()->estimate_value_file();
  if (!estimate_value_file.empty()) {
    estimate_values_.Load(estimate_value_file);
    estimate_values_.Apply(0);
  }
  reports.Execute(state_);

  LOG_INFO() << "Model: State Change to Build";
  state_ = State::kBuild;
  Build();
  reports.Execute(state_);

  LOG_INFO() << "Model: State Change to Verify";
  state_ = State::kVerify;
  Verify();
  reports.Execute(state_);

  LOG_INFO() << "Preparing Reports";
  reports.Prepare();

  switch (run_mode_) {
    case RunMode::kBasic:
      RunBasic();
      break;
    case RunMode::kEstimation:
      RunEstimation();
      break;
    case RunMode::kMCMC:
      RunMCMC();
      break;
    case RunMode::kSimulation:
      RunSimulation();
      break;
    case RunMode::kProfiling:
      RunProfiling();
      break;
    case RunMode::kProjection:
      RunProjection();
      break;
    default:
      LOG_FATAL() << "Invalid run mode has been specified. This run mode is not supported: " << run_mode_;
  }

  LOG_INFO() << "Finalising Reports";
  FinaliseRun();
  reports.Finalise();
  // The chain's report ends at Finalise; its summary follows once that text is out, so that it never splits it.
  if (run_mode_ == RunMode::kMCMC) {
    reports.WaitUntilWritten();
    MCMC::Instance()->WriteSummary();
  }
}

void Model::FinaliseRun() {
  state_ = State::kFinalise;
  RunExecutors(State::kFinalise);
  reports::Manager::Instance().Execute(state_);
}

void Model::Validate() {
  LOG_TRACE();
  if (block_type_.empty())
    LOG_FATAL() << "The @model block is missing from configuration file. This block is required.";
  parameters_.Populate();

  if (final_year_ < start_year_) {
    LOG_FATAL_P("final_year")
        << ": final_year is before the start_year, final_year must be greater than the start_year";
  } else if (final_year_ - start_year_ >= kMaxYears) {
    LOG_FATAL_P("final_year") << ": final_year (" << final_year_ << ") is " << kMaxYears
                              << " or more years after start_year (" << start_year_ << ")";
  } else if (projection_final_year_ > final_year_ && projection_final_year_ - start_year_ >= kMaxYears) {
    LOG_FATAL_P("projection_final_year") << ": projection_final_year (" << projection_final_year_ << ") is "
                                         << kMaxYears << " or more years after start_year (" << start_year_ << ")";
  } else if (min_age_ > max_age_) {
    LOG_FATAL_P("min_age") << " (" << min_age_ << ") has been defined as greater than max_age (" << max_age_ << ")";
  } else if (std::uint64_t(max_age_) - min_age_ + 1 > kMaxAgeSpan) {
    // Counted in 64 bits: min_age 0 and max_age 4294967295 would wrap to a span of no ages.
    LOG_FATAL_P("max_age") << ": max_age (" << max_age_ << ") is " << kMaxAgeSpan
                           << " or more years older than min_age (" << min_age_ << "); the partition holds at most "
                           << kMaxAgeSpan << " ages";
  } else if (run_mode_ == RunMode::kProjection &&
             (projection_final_year_ <= start_year_ || projection_final_year_ <= final_year_)) {
    LOG_FATAL() << parameters_.location("projection_final_year") << "(" << projection_final_year_
                << ") cannot be less than or equal to start_year (" << start_year_ << ") or final_year (" << final_year_
                << ")";
  }

  Categories::Instance()->Validate();
  Partition::Instance().Validate();

  Families::Validate();

  for (const std::string& label : initialisation_phases_) {
    if (!initialisationphases::Manager::Instance().IsPhaseDefined(label))
      LOG_FATAL_P("initialisation_phases")
          << ObjectsFinder::NamesNo("initialisation phase", label, initialisationphases::Manager::Instance().labels());
  }
  for (const std::string& label : time_steps_) {
    if (!timesteps::Manager::Instance().GetTimeStep(label))
      LOG_FATAL_P("time_steps") << ObjectsFinder::NamesNo("time step", label, timesteps::Manager::Instance().labels());
  }
}

void Model::Build() {
  LOG_TRACE();
  Categories::Instance()->Build();
  Partition::Instance().Build();
  Families::Build();
}

void Model::Verify() {
  LOG_TRACE();
  processes::Manager::Instance().Verify();
  RunExecutors(state_);
}

void Model::Reset() {
  LOG_TRACE();
  Partition::Instance().Reset();
  Families::Reset();
}

void Model::Iterate() {
  LOG_TRACE();
  try {
    Initialise();
    ExecuteYears(start_year_, final_year_);
  } catch (const model::StateChecks::Refused&) {
    // A point a search or a chain tries, refused at a state the model cannot be in: it scores infinity, and nothing
    // after the check, no process and no likelihood, sees the numbers the state would leave.
    state_ = State::kExecute;
    return;
  }
  observations::Manager::Instance().CalculateScores();
  RunExecutors(State::kExecute);
}

void Model::Initialise() {
  // Every run starts here, with q where an estimate, a profile or a value file put it; no project moves q in a year
  // that an index is seen.
  catchabilities::Manager::Instance().RefuseQNotAboveZero();
  state_ = State::kInitialise;
  current_year_ = start_year_;
  initialisationphases::Manager::Instance().Execute();
  state_ = State::kExecute;
  if (values_reported() && !(run_mode_ == RunMode::kSimulation && simulation_judged_)) {
    simulation_judged_ = run_mode_ == RunMode::kSimulation;
    WarnOfRun();
  }
}

void Model::WarnOfRun() {
  initialisationphases::Manager::Instance().WarnOfPhasesOffEquilibrium(run_text_);
  processes::Manager::Instance().WarnOfRun(run_text_);
}

void Model::ExecuteYears(unsigned first_year, unsigned last_year, YearHook hook) {
  timesteps::Manager& time_steps = timesteps::Manager::Instance();
  projects::Manager& projects = projects::Manager::Instance();
  simulates::Manager& simulates = simulates::Manager::Instance();
  for (std::uint64_t year = first_year; year <= last_year; ++year) {
    current_year_ = static_cast<unsigned>(year);
    LOG_INFO() << "Iteration year: " << current_year_;
    if (hook == YearHook::kProjectsBefore) projects.Update(current_year_);
    time_steps.Execute(current_year_);
    if (hook == YearHook::kSimulatesAfter) simulates.Update(current_year_);
  }
  current_year_ = last_year + 1;
}

void Model::FullIteration() {
  Reset();
  IterateBetweenReports(false);
}

void Model::RunBasic() {
  LOG_TRACE();
  if (estimate_values_.row_count() > 0) run_text_ = "in the run of " + estimate_values_.RowText(0);
  IterateBetweenReports(true);
  // Each further row of estimate values is one more run, reported as the first, its Finalise reports included;
  // the last run's are those of the end of the run.
  for (std::size_t row = 1; row < estimate_values_.row_count(); ++row) {
    FinaliseRun();
    estimate_values_.Apply(row);
    run_text_ = "in the run of " + estimate_values_.RowText(row);
    Reset();
    IterateBetweenReports(true);
  }
  run_text_.clear();
}

void Model::CalculateReportedScore() {
  ObjectiveFunction& objective = *ObjectiveFunction::Instance();
  objective.CalculateScore();
  // A score that is not finite would be reported as if it were one; the search and the chain refuse it on their
  // own terms, so only a reported run stops here.
  const double score = objective.score().value();
  if (std::isfinite(score)) return;
  LOG_FATAL() << "The objective function of this run is " << utilities::NonFiniteText(score)
              << ", and a score that is not finite cannot be reported. "
              << ObjectiveFunction::WhyNotFinite(objective.NonFiniteComponents());
}

void Model::IterateBetweenReports(bool calculate_score) {
  reports::Manager& reports = reports::Manager::Instance();
  LOG_INFO() << "Model: State change to PreExecute";
  reports.Execute(State::kPreExecute);
  LOG_INFO() << "Model: State change to Execute";
  Iterate();
  if (calculate_score) CalculateReportedScore();
  LOG_INFO() << "Model: State change to PostExecute";
  reports.Execute(State::kPostExecute);
}

void Model::RunEstimation() {
  Minimiser& minimiser = RequireMinimiser();
  LOG_INFO() << "Doing pre-estimation iteration of the model";
  Iterate();
  LOG_INFO() << "Calling minimiser to begin the estimation";
  minimiser.Execute();
  // The fitted model is reported as a basic run would report it, here and at Finalise.
  run_mode_ = RunMode::kBasic;
  FullIteration();
  // The Finalise reports that belong to the estimation but not to a basic run (the estimate values) would never run
  // once the run mode is basic, so they run here, after the fitted model's iteration.
  reports::Manager::Instance().ExecuteOnlyFor(State::kFinalise, RunMode::kEstimation, RunMode::kBasic);
}

void Model::RunMCMC() {
  LOG_INFO() << "Entering the MCMC Sub-System";
  MCMC& mcmc = *MCMC::Instance();
  // The chain's own settings are checked before the search, which may take long, is started.
  mcmc.Validate();
  mcmc.Build();
  Minimiser& minimiser = RequireMinimiser();

  LOG_INFO() << "Calling minimiser to find our minimum and covariance matrix";
  minimiser.Execute();
  WarnOfRun();
  // A singular Hessian has been reported already; its inverse would give the proposals no usable covariance.
  if (!minimiser.BuildCovarianceMatrix())
    LOG_FATAL() << "The MCMC cannot start: the Hessian at the minimum is singular, so it gives no covariance matrix "
                   "for the proposals. Fix or free the estimates named in the warning above";
  LOG_INFO() << "Minimisation complete. Starting MCMC";
  mcmc.Execute();
}

void Model::RunProfiling() {
  // Without a profile the run would fit nothing and end as a success with nothing done.
  if (profiles::Manager::Instance().objects().empty())
    LOG_FATAL() << "The @profile block is missing from configuration file. At least one @profile block is required "
                   "for the profiling run mode";
  Minimiser& minimiser = RequireMinimiser();
  LOG_INFO() << "Doing pre-profile iteration of the model";
  Iterate();

  LOG_INFO() << "Entering the Profiling Sub-System";
  estimates::Manager& estimates = estimates::Manager::Instance();
  const std::vector<std::shared_ptr<Profile>> profiles = profiles::Manager::Instance().objects();
  LOG_INFO() << "Working with " << profiles.size() << " profiles";
  for (const std::shared_ptr<Profile>& profile : profiles) {
    // The profiled value is held where the profile puts it while the minimiser moves every other estimate; a value
    // that is not estimated has no estimate to switch off.
    LOG_INFO() << "Disabling estimate: " << profile->parameter();
    if (profile->estimate()) estimates.DisableEstimate(*profile->estimate());
    LOG_INFO() << "First-Stepping profile";
    RunProfilePoints(*profile, minimiser);
    profile->RestoreOriginalValue();
    if (profile->estimate()) estimates.EnableEstimate(*profile->estimate());
  }
}

void Model::RunProfilePoints(Profile& profile, Minimiser& minimiser) {
  reports::Manager& reports = reports::Manager::Instance();
  const std::vector<std::shared_ptr<Estimate>> enabled = estimates::Manager::Instance().GetEnabled();
  // Where the next point's search starts, on the model's scale.
  std::vector<adouble> start;
  for (const std::shared_ptr<Estimate>& estimate : enabled) start.push_back(*estimate->target());
  // The bounds and the steps between them; counted in 64 bits, so that no step count wraps round.
  for (std::uint64_t point = 0; point < profile.points(); ++point) {
    profile.MoveToPoint(point);
    // An error in the point's search or its reports comes from code that knows nothing of the profile.
    const utilities::logging::ErrorContext at_point(profile.PointText(point));
    LOG_INFO() << "Calling minimiser to begin the estimation (profling)";
    minimiser.Execute();
    LOG_INFO() << "Model: State change to Iteration Complete";
    reports.Execute(State::kIterationComplete);
    // The point's report text goes out before the next search writes its trace, so neither splits the other.
    reports.WaitUntilWritten();
    run_text_ = "in the fit of " + profile.PointText(point);
    WarnOfRun();
    run_text_.clear();
    const bool last = point + 1 == profile.points();
    if (minimiser.ending().converged) {
      for (std::size_t i = 0; i < enabled.size(); ++i) start[i] = *enabled[i]->target();
      continue;
    }
    // A point whose search failed would hand its failure on: the next starts where the last good one ended.
    LOG_WARNING() << "The profile " << profile.label() << " did not converge at its point " << profile.parameter()
                  << " = " << profile.target()->value() << ": the search there ended \"" << minimiser.ending().words
                  << "\", so its row of the profile is no fit"
                  << (last ? "" : "; the next point starts from the last point that converged, not from this one");
    for (std::size_t i = 0; i < enabled.size(); ++i) *enabled[i]->target() = start[i];
  }
}

// The estimation, MCMC and profiling drivers search with the active minimiser; without one
// there is nothing they could run.
Minimiser& Model::RequireMinimiser() {
  minimisers::Manager& minimisers = minimisers::Manager::Instance();
  if (minimisers.objects().empty())
    LOG_FATAL() << "No minimiser has been defined. An @minimiser block is required for this run mode";
  if (!minimisers.active_minimiser())
    LOG_FATAL() << "None of the " << minimisers.objects().size()
                << " @minimiser blocks has active set to true. Set active to true in the one this run mode should use";
  return *minimisers.active_minimiser();
}

std::string Model::SimulationSuffix(unsigned candidate, unsigned candidates) {
  unsigned digits = static_cast<unsigned>(std::floor(std::log10(candidates + 1.0))) + 1;
  std::string number = utilities::ToInline<std::string>(candidate);
  return "." + std::string(digits - std::min<std::size_t>(digits, number.size()), '0') + number;
}

void Model::RunSimulation() {
  LOG_INFO() << "Entering the Simulation Sub-System";
  unsigned candidates = static_cast<unsigned>(GlobalConfiguration::Instance()->simulation_candidates());
  reports::Manager& reports = reports::Manager::Instance();
  for (std::uint64_t candidate = 1; candidate <= candidates; ++candidate) {
    // No candidate passes candidates, so it fits back into their type.
    reports.set_report_suffix(SimulationSuffix(static_cast<unsigned>(candidate), candidates));

    Reset();
    LOG_INFO() << "Model: State change to PreExecute";
    reports.Execute(State::kPreExecute);
    Initialise();
    ExecuteYears(start_year_, final_year_, YearHook::kSimulatesAfter);
    // In this run mode the observations draw simulated observed values instead of scoring.
    observations::Manager::Instance().CalculateScores();

    LOG_INFO() << "Model: State change to PostExecute";
    reports.Execute(State::kPostExecute);
    reports.Execute(State::kIterationComplete);
  }
}

void Model::RunProjection() {
  LOG_INFO() << "Entering the Projection Sub-System";
  Initialise();
  ExecuteYears(start_year_, final_year_);
  LOG_INFO() << "Starting projection years";
  ExecuteYears(final_year_ + 1, projection_final_year_, YearHook::kProjectsBefore);

  LOG_INFO() << "Model: State change to PostExecute";
  reports::Manager::Instance().Execute(State::kPostExecute);
  observations::Manager::Instance().CalculateScores();
}

}  // namespace korvel
