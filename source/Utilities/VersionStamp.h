// The build's version stamp (build date and time in UTC and the source revision) and the program's licence line.
#ifndef KORVEL_UTILITIES_VERSIONSTAMP_H_
#define KORVEL_UTILITIES_VERSIONSTAMP_H_

#include <string>

namespace korvel {
namespace utilities {

std::string VersionStamp();
// What -l prints and the standard header repeats.
constexpr const char* kLicenceLine = "Copyright (c) The Korvel developers. All rights reserved.";

}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_VERSIONSTAMP_H_
