// The automatic-differentiation library's files never reach the file system: a tape recorded into buffers far too
// small for it, which the library writes out to its four tape files, computes the function and its gradient all the
// same from the process's memory, its files leave memory when the library removes them or the tape is released, and
// the library's settings file is never found.
#include "Minimisers/Children/ADOLC/LibraryFiles.h"

#include <adolc/adolc.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ScratchDirectory.h"

namespace korvel {
namespace minimisers {
namespace adolc {
namespace {

constexpr short kTag = 9;

// The library's file of that kind for the tag, named as the library names it.
std::string TapeFile(const std::string& kind, short tag) {
  return "./ADOLC-" + kind + "_" + std::to_string(tag) + ".tap";
}

// Whether the process can open the library's file of that kind for the tag, as the library opens it.
bool Opens(const std::string& kind, short tag = kTag) {
  FILE* file = std::fopen(TapeFile(kind, tag).c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

bool AnyTapeFileIn(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("ADOLC-", 0) == 0) return true;
  }
  return false;
}

TEST(LibraryFilesTest, ATapeThatOutgrowsItsBuffersIsKeptInMemory) {
  // f = sum over k < 2000 of x0 x1 + k / x0: 2000 x0 x1 + 1999000 / x0, whose gradient is
  // (2000 x1 - 1999000 / x0^2, 2000 x0).
  const std::vector<double> point = {2.0, 3.0};
  const int created = LibraryFiles::created();
  double value = 0.0;
  // Buffers of 64 entries, and Taylor values kept: the tape's operations, locations, values and Taylor values all
  // go to the library's files.
  trace_on(kTag, 1, 64, 64, 64, 64);
  {
    adouble x0, x1, f = 0.0;
    x0 <<= point[0];
    x1 <<= point[1];
    for (int k = 0; k < 2000; ++k) f += x0 * x1 + k / x0;
    f >>= value;
  }
  trace_off(0);
  std::size_t stats[STAT_SIZE] = {};
  tapestats(kTag, stats);
  EXPECT_NE(0u, stats[OP_FILE_ACCESS]);
  EXPECT_NE(0u, stats[LOC_FILE_ACCESS]);
  EXPECT_NE(0u, stats[VAL_FILE_ACCESS]);
  EXPECT_LT(stats[TAY_BUFFER_SIZE], stats[TAY_STACK_SIZE]);
  EXPECT_EQ(4, LibraryFiles::created() - created);
  EXPECT_FALSE(AnyTapeFileIn(std::filesystem::current_path()));
  for (const char* kind : {"Operations", "Locations", "Values", "Taylors"}) EXPECT_TRUE(Opens(kind)) << kind;

  EXPECT_DOUBLE_EQ(2000.0 * 6.0 + 1999000.0 / 2.0, value);
  double weight = 1.0;
  std::vector<double> gradient(2, 0.0);
  EXPECT_GE(fos_reverse(kTag, 1, 2, &weight, gradient.data()), 0);
  EXPECT_DOUBLE_EQ(2000.0 * 3.0 - 1999000.0 / 4.0, gradient[0]);
  EXPECT_DOUBLE_EQ(2000.0 * 2.0, gradient[1]);
  // And again at another point, reading the tape back.
  const std::vector<double> other = {1.0, 5.0};
  EXPECT_GE(zos_forward(kTag, 1, 2, 1, other.data(), &value), 0);
  EXPECT_DOUBLE_EQ(2000.0 * 5.0 + 1999000.0, value);
  EXPECT_GE(fos_reverse(kTag, 1, 2, &weight, gradient.data()), 0);
  EXPECT_DOUBLE_EQ(2000.0 * 5.0 - 1999000.0, gradient[0]);

  // The library removes the files of the tape's operations, locations and values itself, through remove, which
  // takes them out of memory; the file of its Taylor values it leaves behind, for the release.
  removeTape(kTag, ADOLC_REMOVE_COMPLETELY);
  for (const char* kind : {"Operations", "Locations", "Values"}) EXPECT_FALSE(Opens(kind)) << kind;
  EXPECT_TRUE(Opens("Taylors"));
  LibraryFiles::Release(kTag);
  for (const char* kind : {"Operations", "Locations", "Values", "Taylors"}) EXPECT_FALSE(Opens(kind)) << kind;
  EXPECT_FALSE(AnyTapeFileIn(std::filesystem::current_path()));
}

TEST(LibraryFilesTest, AReleaseTakesTheFilesOfItsTagAlone) {
  // The names of tags 3 and 13 end alike but for the separator before the tag: "_3.tap" and "_13.tap".
  for (short tag : {3, 13}) {
    FILE* file = std::fopen(TapeFile("Taylors", tag).c_str(), "wb");
    ASSERT_NE(nullptr, file);
    std::fputs("values", file);
    std::fclose(file);
  }
  LibraryFiles::Release(3);
  EXPECT_FALSE(Opens("Taylors", 3));
  EXPECT_TRUE(Opens("Taylors", 13));
  LibraryFiles::Release(13);
  EXPECT_FALSE(Opens("Taylors", 13));
  EXPECT_FALSE(AnyTapeFileIn(std::filesystem::current_path()));
}

TEST(LibraryFilesTest, TheLibrarysSettingsFileIsNeverFound) {
  testsupport::ScratchDirectory folder;
  const std::string settings = folder.Write(".adolcrc", "\"TAPE_DIR\" = \"/\"\n");
  const std::string other = folder.Write("other.txt", "text\n");
  errno = 0;
  EXPECT_EQ(nullptr, std::fopen(settings.c_str(), "r"));
  EXPECT_EQ(ENOENT, errno);
  FILE* file = std::fopen(other.c_str(), "r");
  ASSERT_NE(nullptr, file);
  std::fclose(file);
  // Every other file is the C library's: removing one removes it from the folder.
  EXPECT_EQ(0, std::remove(other.c_str()));
  EXPECT_FALSE(std::filesystem::exists(other));
}

}  // namespace
}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
