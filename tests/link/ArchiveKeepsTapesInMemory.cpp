// A program linked with the model's library archive as a build of its own links it: the archive's file, the
// libraries it needs, nothing of this project's build, and no header of the model (the one function it calls is
// declared here). It records a tape through a part of the model that uses the model's numbers, into buffers far too
// small for it, in a folder of its own, and fails if the differentiation library's files reach the folder: the
// archive carries the program's fopen and remove with any such part. Exit status 0 when none does.
#include <adolc/adolc.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace korvel {
namespace utilities {
namespace math {
adouble BoundedTransform(adouble x, adouble& penalty, adouble lower, adouble upper);
}  // namespace math
}  // namespace utilities
}  // namespace korvel

namespace {

constexpr short kTag = 1;

// The files of the folder that the library would have written there.
int TapeFilesIn(const std::filesystem::path& folder) {
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("ADOLC-", 0) == 0) ++files;
  }
  return files;
}

}  // namespace

int main() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korvel-archive-XXXXXX").string();
  if (mkdtemp(&pattern[0]) == nullptr || chdir(pattern.c_str()) != 0) {
    std::perror("korvel_archive_check: no folder of its own");
    return 2;
  }
  double value = 0.0;
  trace_on(kTag, 1, 64, 64, 64, 64);
  {
    adouble x, penalty = 0.0, total = 0.0;
    x <<= 0.25;
    for (int k = 0; k < 2000; ++k) total += korvel::utilities::math::BoundedTransform(x, penalty, 0.0, k + 1.0);
    total >>= value;
  }
  trace_off(0);
  // Read back from wherever the library put its files.
  const double point = 0.25;
  double again = 0.0;
  const int status = zos_forward(kTag, 1, 1, 0, &point, &again);
  const int files = TapeFilesIn(pattern);
  removeTape(kTag, ADOLC_REMOVE_COMPLETELY);
  std::filesystem::remove_all(pattern);
  if (status < 0 || again != value) {
    std::fprintf(stderr, "korvel_archive_check: the tape did not evaluate again (status %d, %g for %g)\n", status,
                 again, value);
    return 1;
  }
  if (files > 0) {
    std::fprintf(stderr, "korvel_archive_check: %d of the library's tape files reached the folder\n", files);
    return 1;
  }
  std::printf("korvel_archive_check: the tape's files stayed in memory\n");
  return 0;
}
