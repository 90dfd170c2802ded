// The build's version stamp: build date and time in UTC and the source revision.
#ifndef KORVEL_UTILITIES_VERSIONSTAMP_H_
#define KORVEL_UTILITIES_VERSIONSTAMP_H_

#include <string>

namespace korvel {
namespace utilities {

std::string VersionStamp();

}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_VERSIONSTAMP_H_
