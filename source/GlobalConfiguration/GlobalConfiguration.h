// The process-wide values fixed before the configuration file is read.
#ifndef KORVEL_GLOBALCONFIGURATION_GLOBALCONFIGURATION_H_
#define KORVEL_GLOBALCONFIGURATION_GLOBALCONFIGURATION_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BaseClasses/Object.h"

namespace korvel {

class GlobalConfiguration : public base::Object {
 public:
  // The most simulation candidates one run makes (-s), so that a mistyped count ends at once instead of running for
  // days.
  static constexpr unsigned kMaxSimulationCandidates = 100000;

  static const std::shared_ptr<GlobalConfiguration>& Instance();

  bool debug_mode();
  bool skip_config_file();
  int random_number_seed();
  // Offers every override to this object's parameters, which bind none, so no global value changes.
  void OverrideGlobalValues(const std::map<std::string, std::string>& overrides);

  // Reading an absent name inserts it with an empty text.
  const std::string& global_value(const std::string& name) { return global_values_[name]; }
  void set_global_value(const std::string& name, const std::string& value);
  std::vector<std::string>& command_line_parameters() { return command_line_parameters_; }
  int simulation_candidates() const { return simulation_candidates_; }
  void set_simulation_candidates(int value) { simulation_candidates_ = value; }
  // The file of estimate values named by -i; empty without one.
  const std::string& estimate_value_file() const { return estimate_value_file_; }
  void set_estimate_value_file(const std::string& file_name) { estimate_value_file_ = file_name; }

  GlobalConfiguration();

 private:
  std::map<std::string, std::string> global_values_;
  // The debug flag is read before every debug line, so its conversion is kept until "debug" changes.
  enum class DebugFlag { kUnread, kOn, kOff } debug_flag_ = DebugFlag::kUnread;
  std::vector<std::string> command_line_parameters_;
  int simulation_candidates_ = 1;
  std::string estimate_value_file_;
};

}  // namespace korvel

#endif  // KORVEL_GLOBALCONFIGURATION_GLOBALCONFIGURATION_H_
