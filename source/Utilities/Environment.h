// Where the program runs, as the standard header prints it: machine, user, system and process.
#ifndef KORVEL_UTILITIES_ENVIRONMENT_H_
#define KORVEL_UTILITIES_ENVIRONMENT_H_

#include <string>

namespace korvel {
namespace utilities {

class Environment {
 public:
  // Each name comes from its environment variable (COMPUTERNAME, USERNAME, OS) when that is set
  // and not empty; otherwise from the system, since those variables are normally unset outside
  // Windows. Never empty.
  static std::string MachineName();
  static std::string UserName();
  static std::string OperatingSystem();
  static long ProcessId();

  // The value of an environment variable, or empty text when it is unset.
  static std::string Variable(const char* name);
};

}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_ENVIRONMENT_H_
