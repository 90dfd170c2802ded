/*
 * Keeps the process-wide settings as text by name, with defaults set when the single instance is
 * first made through Instance. Readers convert the text on each call, except debug_mode, which
 * caches its converted flag until set_global_value changes "debug".
 */
#include "GlobalConfiguration/GlobalConfiguration.h"

#include "Utilities/Logging/Logging.h"
#include "Utilities/To.h"

namespace korvel {

// Each value is text that a reader converts later, so a default such as "f" must convert to the
// type its reader asks for.
GlobalConfiguration::GlobalConfiguration() {
  global_values_["debug"] = "f";
  global_values_["skip_config_file"] = "f";
  global_values_["config_file"] = "korvel.txt";
  global_values_["random_number_seed"] = "123";
}

const std::shared_ptr<GlobalConfiguration>& GlobalConfiguration::Instance() {
  static std::shared_ptr<GlobalConfiguration> instance = std::make_shared<GlobalConfiguration>();
  return instance;
}

void GlobalConfiguration::set_global_value(const std::string& name, const std::string& value) {
  global_values_[name] = value;
  // Clearing the cached flag makes the next debug_mode convert the new text.
  if (name == "debug") debug_flag_ = DebugFlag::kUnread;
}

bool GlobalConfiguration::debug_mode() {
  if (debug_flag_ != DebugFlag::kUnread) return debug_flag_ == DebugFlag::kOn;
  const std::string& value = global_values_["debug"];
  bool result = false;
  // A failed conversion is logged, and the flag is cached from result all the same.
  if (!utilities::To(value, result))
    LOG_CODE_ERROR() << "Could not convert the debug_mode value stored in global configuration to a boolean. "
                     << "The value was " << value;
  debug_flag_ = result ? DebugFlag::kOn : DebugFlag::kOff;
  return result;
}

bool GlobalConfiguration::skip_config_file() {
  const std::string& value = global_values_["skip_config_file"];
  bool result = false;
  if (!utilities::To(value, result))
    LOG_CODE_ERROR() << "Could not convert skip_config_file value stored in global configuration to a boolean. "
                     << "The value was " << value;
  return result;
}

int GlobalConfiguration::random_number_seed() { return utilities::ToInline<int>(global_values_["random_number_seed"]); }

void GlobalConfiguration::OverrideGlobalValues(const std::map<std::string, std::string>& overrides) {
  for (const auto& entry : overrides) parameters_.Add(entry.first, entry.second, "", 0);
}

}  // namespace korvel
