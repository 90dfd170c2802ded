/*
 * Joins the build date, the build time in UTC and the source revision into one stamp.
 */
#include "Utilities/VersionStamp.h"

#include "Version.h"

namespace korvel {
namespace utilities {

std::string VersionStamp() {
  return std::string(KORVEL_BUILD_DATE) + " " + KORVEL_BUILD_TIME + " UTC (rev. " + KORVEL_SOURCE_REVISION + ")";
}

}  // namespace utilities
}  // namespace korvel
