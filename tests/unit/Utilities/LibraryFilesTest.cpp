// The automatic-differentiation library's files never reach the file system: a tape recorded into buffers far too
// small for it, which the library writes out to its four tape files, computes the function and its gradient all the
// same from the process's memory, and its files leave memory when the library removes them or the tape is released.
// Every call of fopen and remove that is not the library's own is the C library's, whatever the name.
#include "Utilities/LibraryFiles.h"

#include <adolc/adolc.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "LargeTape.h"
#include "ScratchDirectory.h"

namespace korvel {
namespace utilities {
namespace {

constexpr short kTag = 9;

// The library's file of that kind for the tag, named as the library names it.
std::string TapeFile(const std::string& kind, short tag = kTag) {
  return "./ADOLC-" + kind + "_" + std::to_string(tag) + ".tap";
}

bool AnyTapeFileIn(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("ADOLC-", 0) == 0) return true;
  }
  return false;
}

using testsupport::RecordLargeTape;

using Open = FILE* (*)(const char* path, const char* mode);

// Writes text into the file at path through open; whether it could.
bool WriteThrough(Open open, const std::string& path, const char* text) {
  FILE* file = open(path.c_str(), "w");
  if (file == nullptr) return false;
  std::fputs(text, file);
  return std::fclose(file) == 0;
}

// The first line of the file at path, read through open; empty where it cannot be opened or read.
std::string ReadThrough(Open open, const std::string& path) {
  FILE* file = open(path.c_str(), "r");
  if (file == nullptr) return std::string();
  char text[64] = {};
  const bool read = std::fgets(text, sizeof(text), file) != nullptr;
  std::fclose(file);
  return read ? std::string(text) : std::string();
}

TEST(LibraryFilesTest, ATapeThatOutgrowsItsBuffersIsKeptInMemory) {
  const int created = LibraryFiles::created();
  const double value = RecordLargeTape(kTag, {2.0, 3.0});
  std::size_t stats[STAT_SIZE] = {};
  tapestats(kTag, stats);
  EXPECT_NE(0u, stats[OP_FILE_ACCESS]);
  EXPECT_NE(0u, stats[LOC_FILE_ACCESS]);
  EXPECT_NE(0u, stats[VAL_FILE_ACCESS]);
  EXPECT_LT(stats[TAY_BUFFER_SIZE], stats[TAY_STACK_SIZE]);
  EXPECT_EQ(4, LibraryFiles::created() - created);
  EXPECT_FALSE(AnyTapeFileIn(std::filesystem::current_path()));
  for (const char* kind : {"Operations", "Locations", "Values", "Taylors"})
    EXPECT_TRUE(LibraryFiles::Holds(TapeFile(kind))) << kind;

  EXPECT_DOUBLE_EQ(2000.0 * 6.0 + 1999000.0 / 2.0, value);
  double weight = 1.0;
  std::vector<double> gradient(2, 0.0);
  EXPECT_GE(fos_reverse(kTag, 1, 2, &weight, gradient.data()), 0);
  EXPECT_DOUBLE_EQ(2000.0 * 3.0 - 1999000.0 / 4.0, gradient[0]);
  EXPECT_DOUBLE_EQ(2000.0 * 2.0, gradient[1]);
  // And again at another point, reading the tape back.
  const std::vector<double> other = {1.0, 5.0};
  double other_value = 0.0;
  EXPECT_GE(zos_forward(kTag, 1, 2, 1, other.data(), &other_value), 0);
  EXPECT_DOUBLE_EQ(2000.0 * 5.0 + 1999000.0, other_value);
  EXPECT_GE(fos_reverse(kTag, 1, 2, &weight, gradient.data()), 0);
  EXPECT_DOUBLE_EQ(2000.0 * 5.0 - 1999000.0, gradient[0]);

  // The library removes the files of the tape's operations, locations and values itself, through remove, which
  // takes them out of memory; the file of its Taylor values it leaves behind, for the release.
  removeTape(kTag, ADOLC_REMOVE_COMPLETELY);
  for (const char* kind : {"Operations", "Locations", "Values"})
    EXPECT_FALSE(LibraryFiles::Holds(TapeFile(kind))) << kind;
  EXPECT_TRUE(LibraryFiles::Holds(TapeFile("Taylors")));
  LibraryFiles::Release(kTag);
  for (const char* kind : {"Operations", "Locations", "Values", "Taylors"})
    EXPECT_FALSE(LibraryFiles::Holds(TapeFile(kind))) << kind;
  EXPECT_FALSE(AnyTapeFileIn(std::filesystem::current_path()));
}

TEST(LibraryFilesTest, AReleaseTakesTheFilesOfItsTagAlone) {
  // The names of tags 3 and 13 end alike but for the separator before the tag: "_3.tap" and "_13.tap".
  for (short tag : {3, 13}) {
    RecordLargeTape(tag, {2.0, 3.0});
    removeTape(tag, ADOLC_REMOVE_COMPLETELY);
    ASSERT_TRUE(LibraryFiles::Holds(TapeFile("Taylors", tag)));
  }
  LibraryFiles::Release(3);
  EXPECT_FALSE(LibraryFiles::Holds(TapeFile("Taylors", 3)));
  EXPECT_TRUE(LibraryFiles::Holds(TapeFile("Taylors", 13)));
  LibraryFiles::Release(13);
  EXPECT_FALSE(LibraryFiles::Holds(TapeFile("Taylors", 13)));
  EXPECT_FALSE(AnyTapeFileIn(std::filesystem::current_path()));
}

// The library's own calls: its settings file is never found, even where the folder holds one; a tape file is held
// in memory, read back and removed there, and never looked for in the folder; any other file is a real one.
TEST(LibraryFilesTest, TheLibrarysOwnCallsFindNoSettingsAndKeepTapesInMemory) {
  testsupport::ScratchDirectory folder;
  const std::string settings = folder.Write(".adolcrc", "OBUFSIZE = 64\n");
  errno = 0;
  EXPECT_EQ(nullptr, LibraryFiles::Open(settings.c_str(), "r"));
  EXPECT_EQ(ENOENT, errno);

  const std::string tape = folder.File("ADOLC-Values_21.tap");
  ASSERT_TRUE(WriteThrough(LibraryFiles::Open, tape, "values\n"));
  EXPECT_TRUE(LibraryFiles::Holds(tape));
  EXPECT_FALSE(std::filesystem::exists(tape));
  EXPECT_EQ("values\n", ReadThrough(LibraryFiles::Open, tape));
  EXPECT_EQ(0, LibraryFiles::Remove(tape.c_str()));
  EXPECT_FALSE(LibraryFiles::Holds(tape));
  // Removed once, it is not looked for in the folder, where a file of that name stays.
  folder.Write("ADOLC-Values_21.tap", "the folder's\n");
  EXPECT_EQ(-1, LibraryFiles::Remove(tape.c_str()));
  EXPECT_TRUE(std::filesystem::exists(tape));

  const std::string other = folder.File("other.txt");
  ASSERT_TRUE(WriteThrough(LibraryFiles::Open, other, ""));
  EXPECT_TRUE(std::filesystem::exists(other));
  EXPECT_FALSE(LibraryFiles::Holds(other));
  EXPECT_EQ(0, LibraryFiles::Remove(other.c_str()));
  EXPECT_FALSE(std::filesystem::exists(other));
}

// A report, or any other part of the program, may name its file as the library names its own: the file is a real
// one, made, written, read and removed in the folder, and never held in memory.
TEST(LibraryFilesTest, EveryCallThatIsNotTheLibrarysGoesToTheCLibrary) {
  testsupport::ScratchDirectory folder;
  for (const char* name : {"ADOLC-Values_9.tap", "ADOLC-never_0.tap", ".adolcrc"}) {
    SCOPED_TRACE(name);
    const std::string path = folder.File(name);
    ASSERT_TRUE(WriteThrough(std::fopen, path, "text\n"));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(LibraryFiles::Holds(path));
    EXPECT_EQ("text\n", ReadThrough(std::fopen, path));
    EXPECT_EQ(0, std::remove(path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  // A name of the library's own kind, made in the folder as the library would name it, is removed from the folder.
  const std::filesystem::path here = std::filesystem::current_path();
  std::filesystem::current_path(folder.File("."));
  FILE* file = std::fopen(TapeFile("Values").c_str(), "w");
  const bool made = file != nullptr && std::fclose(file) == 0;
  const bool on_disk = std::filesystem::exists(TapeFile("Values"));
  const int removed = std::remove(TapeFile("Values").c_str());
  const bool left = std::filesystem::exists(TapeFile("Values"));
  std::filesystem::current_path(here);
  EXPECT_TRUE(made);
  EXPECT_TRUE(on_disk);
  EXPECT_EQ(0, removed);
  EXPECT_FALSE(left);
}

}  // namespace
}  // namespace utilities
}  // namespace korvel
