/*
 * Answers each name from its environment variable first, then from a system call, then the text
 * unknown, so the result is never empty; a system call that fails gives empty text and so falls
 * through to the next source.
 */
#include "Utilities/Environment.h"

#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>

namespace korvel {
namespace utilities {
namespace {

const char kUnknown[] = "unknown";

std::string NonEmptyOr(const std::string& value, const std::string& fallback) {
  return value.empty() ? fallback : value;
}

std::string HostName() {
  char name[256] = {0};
  // One byte is kept back from gethostname, so the name ends in a zero byte even when the system
  // cuts it short.
  if (gethostname(name, sizeof(name) - 1) != 0) return std::string();
  return std::string(name);
}

std::string LoginName() {
  char name[256] = {0};
  // A call that succeeds but leaves the name empty counts as failing here.
  if (getlogin_r(name, sizeof(name) - 1) == 0 && name[0] != '\0') return std::string(name);
  // No controlling terminal (a batch job, a container): the owner of the process instead.
  const passwd* entry = getpwuid(geteuid());
  if (entry != nullptr && entry->pw_name != nullptr) return std::string(entry->pw_name);
  return std::string();
}

std::string SystemName() {
  utsname system;
  if (uname(&system) != 0) return std::string();
  return std::string(system.sysname);
}

}  // namespace

std::string Environment::Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

std::string Environment::MachineName() {
  return NonEmptyOr(Variable("COMPUTERNAME"), NonEmptyOr(HostName(), kUnknown));
}

std::string Environment::UserName() { return NonEmptyOr(Variable("USERNAME"), NonEmptyOr(LoginName(), kUnknown)); }

std::string Environment::OperatingSystem() { return NonEmptyOr(Variable("OS"), NonEmptyOr(SystemName(), kUnknown)); }

long Environment::ProcessId() { return static_cast<long>(getpid()); }

}  // namespace utilities
}  // namespace korvel
