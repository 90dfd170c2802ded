// The base of every population process: one operation on the partition inside a time step.
#ifndef KORVEL_PROCESSES_PROCESS_H_
#define KORVEL_PROCESSES_PROCESS_H_

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BaseClasses/Executor.h"
#include "BaseClasses/Object.h"
#include "Partition/Accessors/YearLists.h"
#include "Partition/Category.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {

class Process : public base::Object {
 public:
  using Executors = std::vector<std::shared_ptr<base::Executor>>;
  // The executors subscribed for one time step, by year.
  using Subscribers = partition::accessors::YearLists<Executors>;

  // The numbers at age of one category that Execute may change: the positions first to last of its record's data_.
  struct ChangedNumbers {
    const partition::Category* record;
    std::size_t first;
    std::size_t last;
  };

  Process();
  ~Process() override = default;

  void Validate();
  void Build();
  void Reset() { DoReset(); }
  // Checks, once every object has built and before the first run, what the process works out from other objects.
  void Verify() { DoVerify(); }
  // Warns of what the run just initialised holds that the process can do nothing with (a catch of no fish at any
  // age), in every run whose values are reported, before its years run; run names the run in the warning ("in the
  // run of the estimate values at line 3 of file f (-i)"), or is empty. Nothing by default.
  virtual void WarnOfRun(const std::string& /*run*/) {}
  // Runs the executors subscribed for this year and time step around the process's own work.
  void Execute(unsigned year, const std::string& time_step_label);
  // The same with the time step's subscribers already found (SubscribersFor); null runs no executor, as during
  // the initialisation phases.
  void Execute(unsigned year, const Subscribers* subscribers);
  void Subscribe(unsigned year, const std::string& time_step_label, std::shared_ptr<base::Executor> executor);
  // The executors subscribed for the time step with this label, now and later: a time step finds its own once,
  // while it builds, before anything has subscribed.
  const Subscribers* SubscribersFor(const std::string& time_step_label);

  bool is_mortality_process() const { return is_mortality_process_; }
  bool print_report() const { return print_report_; }
  // What Execute may change, each category once and in the partition's order of categories, so that a scan of these
  // finds what a scan of the whole partition would; empty when the process type does not say, and then any number
  // may have changed.
  const std::vector<ChangedNumbers>& changed_numbers() const { return changed_numbers_; }

 protected:
  virtual void DoValidate() = 0;
  // Resolves labels; a process type says there what its Execute changes.
  virtual void DoBuild() = 0;
  virtual void DoReset() = 0;
  // Reads the year from the model and the step from the time-step manager.
  virtual void DoExecute() = 0;
  // Nothing, for a process that works out nothing from other objects that its build could not check.
  virtual void DoVerify() {}

  // For DoBuild: Execute changes the numbers at every age of these categories, or only at this age.
  void Changes(const std::vector<std::string>& category_labels);
  void Changes(const std::vector<std::string>& category_labels, unsigned age);

  // Ends the run, raised for caller, unless keyword holds one value per time step that runs the process: count
  // values, which the block gave (given) or the process took as its default where it gave none.
  void RequireOnePerTimeStep(const std::string& keyword, std::size_t count, bool given,
                             const utilities::logging::Origin& caller) const;
  // Ends the run, raised for caller, when no time step runs the process, which needs one to run in.
  void RequireATimeStep(const utilities::logging::Origin& caller) const;

  bool is_mortality_process_ = false;
  bool print_report_ = false;
  // By time-step label; map nodes keep their addresses, so the time steps hold on to their entries.
  std::map<std::string, Subscribers> executors_;

 private:
  // True when the time steps run the process in some model year or initialisation phase.
  bool IsRun() const;
  // "the process m is run by no time step", with what to do about it.
  std::string RunByNoTimeStep() const;

  // Keeps the runs in the partition's order; a category named twice (in a maturation's "from" and "to", say)
  // becomes one run over both ranges.
  void AddChanged(const partition::Category& record, std::size_t first, std::size_t last);

  std::vector<ChangedNumbers> changed_numbers_;
};

}  // namespace korvel

#endif  // KORVEL_PROCESSES_PROCESS_H_
