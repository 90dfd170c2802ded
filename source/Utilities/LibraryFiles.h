// The files of the automatic-differentiation library, kept inside the process. When it loads, the library reads a
// settings file, .adolcrc, from the working folder, which could change its buffers, its stores and the folder of its
// tapes; and it writes a tape that outgrows its buffers to files of fixed names (ADOLC-Taylors_0.tap and the like) in
// that folder, reads them back by name and removes them by name. What the library asks for is taken here (the
// settings file is never found, and its tape files are kept in memory, where no other run sees them and from which
// nothing outlives the process, however it ends); every other call, of whatever part of the program and whatever the
// name, is the C library's.
//
// The library reaches every one of these files through the C library's fopen and remove. The build links a copy of
// the library's archive whose calls of them come to Open and Remove below (LibraryRedirect.cpp); a program linked
// with the library as it is installed has them answered by the program's own fopen and remove, which the model's
// library archive defines in place of the C library's for the whole process and which tell the library's calls from
// the others by the object they come from.
//
// The definitions are a member of the model's library archive, which a linker takes only while one of the member's
// symbols is wanted: every part of the model that uses its numbers (Types.h) and the part that records tapes refer to
// kTapesInMemory, so that no program that links the archive and could tape is without them.
#ifndef KORVEL_UTILITIES_LIBRARYFILES_H_
#define KORVEL_UTILITIES_LIBRARYFILES_H_

#include <cstddef>
#include <cstdio>
#include <string>

namespace korvel {
namespace utilities {

// Defined beside the program's fopen and remove; see above.
extern const char kTapesInMemory;

class LibraryFiles {
 public:
  // The last file that could not grow for want of memory: the bytes it held, and the bytes it was to grow to; both
  // 0 while every file could.
  struct Shortage {
    std::size_t held = 0;
    std::size_t wanted = 0;
  };

  // The tape files the library has created (or emptied, to write them again) since the process started.
  static int created();
  // Whether the library's file of that name, as the library names it, is held in memory.
  static bool Holds(const std::string& path);
  // Releases what the library wrote for the tape tag: it leaves the file of a tape's Taylor values behind when it
  // removes the tape.
  static void Release(short tag);
  // The library reports a file that could not grow only by an error code.
  static Shortage shortage();
  // The library's own fopen and remove: its settings file is not found, its tape files are held in memory, and any
  // other file is the C library's.
  static FILE* Open(const char* path, const char* mode);
  static int Remove(const char* path);
};

}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_LIBRARYFILES_H_
