// The base of every population process: one operation on the partition inside a time step.
#ifndef KORVEL_PROCESSES_PROCESS_H_
#define KORVEL_PROCESSES_PROCESS_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BaseClasses/Executor.h"
#include "BaseClasses/Object.h"

namespace korvel {

class Process : public base::Object {
 public:
  Process();
  ~Process() override = default;

  void Validate();
  void Build() { DoBuild(); }
  void Reset() { DoReset(); }
  // Runs the executors subscribed for this year and time step around the process's own work.
  void Execute(unsigned year, const std::string& time_step_label);
  void Subscribe(unsigned year, const std::string& time_step_label, std::shared_ptr<base::Executor> executor);

  bool is_mortality_process() const { return is_mortality_process_; }
  bool print_report() const { return print_report_; }

 protected:
  virtual void DoValidate() = 0;
  virtual void DoBuild() = 0;
  virtual void DoReset() = 0;
  // Reads the year from the model and the step from the time-step manager.
  virtual void DoExecute() = 0;

  std::string type_;
  bool is_mortality_process_ = false;
  bool print_report_ = false;
  std::map<unsigned, std::map<std::string, std::vector<std::shared_ptr<base::Executor>>>> executors_;
};

}  // namespace korvel

#endif  // KORVEL_PROCESSES_PROCESS_H_
