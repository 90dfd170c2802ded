// The model: years, ages, time steps and phases, the run mode and state, and the run's life cycle.
#ifndef KORVEL_MODEL_MODEL_H_
#define KORVEL_MODEL_MODEL_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BaseClasses/Executor.h"
#include "BaseClasses/Object.h"
#include "Estimates/ValueFile.h"
#include "Model/RunMode.h"

namespace korvel {

class Minimiser;

class Profile;

class Model : public base::Object {
 public:
  // The most years a model or an initialisation phase may run: far beyond any assessment, and few enough that
  // every year-keyed record fits in memory, so a mistyped year fails validation, located, instead of the run.
  static constexpr unsigned kMaxYears = 100000;
  // The most ages the partition may span: no fish stock comes near a thousand ages, and the partition, the
  // selectivities and the ageing-error matrices (ages by ages) stay small.
  static constexpr unsigned kMaxAgeSpan = 1000;

  static const std::shared_ptr<Model>& Instance();
  Model();
  ~Model() override = default;

  // The whole run for one run mode, from start-up to finalisation.
  void Start(RunMode::Type run_mode);
  // Reset, pre-execute reports, one iteration, post-execute reports.
  void FullIteration();
  // One pass through the initialisation phases and the model years.
  void Iterate();
  void Subscribe(State::Type state, std::shared_ptr<base::Executor> executor);

  virtual unsigned min_age() const { return min_age_; }
  virtual unsigned max_age() const { return max_age_; }
  virtual unsigned age_spread() const { return (max_age_ - min_age_) + 1; }
  unsigned start_year() const { return start_year_; }
  unsigned final_year() const { return final_year_; }
  unsigned projection_final_year() const { return projection_final_year_; }
  unsigned current_year() const { return current_year_; }
  RunMode::Type run_mode() const { return run_mode_; }
  State::Type state() const { return state_; }
  bool age_plus() const { return age_plus_; }
  const std::vector<std::string>& time_steps() const { return time_steps_; }
  const std::vector<std::string>& initialisation_phases() const { return initialisation_phases_; }
  // ".01" for candidate 1 of 9: the candidate padded to one digit more than the count needs.
  static std::string SimulationSuffix(unsigned candidate, unsigned candidates);
  // True in the run modes whose model values are reported as results: a basic run (the final run after a search
  // too), a simulation and a projection; their time steps end the run on a value that is not finite. A search's
  // trial points and a chain's proposals run unchecked, where such a value is only a step the search backs away from.
  bool values_reported() const {
    return run_mode_ == RunMode::kBasic || run_mode_ == RunMode::kSimulation || run_mode_ == RunMode::kProjection;
  }
  // The model years, then the projection years up to projection_final_year.
  std::vector<unsigned> years() const;

 protected:
  void Validate();
  void Build();
  void Verify();
  void Reset();
  void RunExecutors(State::Type state);
  // The Finalise executors and the Finalise reports, which end each run.
  void FinaliseRun();
  // The initialisation phases, from the start year in state Initialise; leaves the state at Execute.
  void Initialise();
  // What a run mode does around each year besides its time steps.
  enum class YearHook { kNone, kProjectsBefore, kSimulatesAfter };
  // Every time step of each year, with the reports filed after them.
  void ExecuteYears(unsigned first_year, unsigned last_year, YearHook hook = YearHook::kNone);
  // The pre-execute reports, one iteration, the objective function when asked, the post-execute reports.
  void IterateBetweenReports(bool calculate_score);
  // Warns of what the run just initialised shows that its results rest on: a phase B0 is taken from that ends off
  // its equilibrium, a catch that selects no fish. Each run whose values are reported is judged as it initialises
  // (each row of -i, the fitted run at the end of an estimation, a projection, the first candidate of a simulation,
  // whose candidates all run the same values); an MCMC and a profile judge their fits where the search ends, at the
  // best point the search's last run left. run_text_ names the run in the warnings.
  void WarnOfRun();
  // Scores the run whose reports follow; a score that is not finite ends the run, naming its components.
  void CalculateReportedScore();
  void RunBasic();
  void RunEstimation();
  void RunMCMC();
  void RunSimulation();
  void RunProfiling();
  // Each point of a profile: a search, then the IterationComplete reports. A point whose search does not converge
  // is warned of, and the next point starts from the last one that converged (or where the profile started).
  void RunProfilePoints(Profile& profile, Minimiser& minimiser);
  void RunProjection();
  // The active minimiser; without one the run ends.
  Minimiser& RequireMinimiser();

  RunMode::Type run_mode_ = RunMode::kInvalid;
  State::Type state_ = State::kStartUp;
  unsigned start_year_ = 0;
  unsigned final_year_ = 0;
  unsigned projection_final_year_ = 0;
  unsigned current_year_ = 0;
  unsigned min_age_ = 0;
  unsigned max_age_ = 0;
  bool age_plus_ = false;
  std::vector<std::string> initialisation_phases_;
  std::vector<std::string> time_steps_;
  std::map<State::Type, std::vector<std::shared_ptr<base::Executor>>> executors_;
  // The estimate values given with -i: the first row is set before the model builds, and a basic run runs once
  // more for each further row.
  estimates::ValueFile estimate_values_;
  // How the warnings about the run being judged name it ("in the run of the estimate values at line 3 of file f
  // (-i)"); empty where the run mode reports only the one run.
  std::string run_text_;
  // Set once a simulation's first candidate is judged.
  bool simulation_judged_ = false;
};

}  // namespace korvel

#endif  // KORVEL_MODEL_MODEL_H_
