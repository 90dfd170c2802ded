// A member of the build's copy of the differentiation library's archive, in which the library's calls of fopen and
// remove are renamed to those below (see LibraryFiles.h): any member that reaches the library's files brings this one
// with it, and with it the mark that tells the program's own fopen and remove that no call of theirs is the
// library's. Not part of the model's library archive.
#include <cstdio>

#include "Utilities/LibraryFiles.h"

extern "C" {
extern const char korvel_library_calls_redirected;
const char korvel_library_calls_redirected = 1;

FILE* korvel_library_fopen(const char* path, const char* mode) {
  return korvel::utilities::LibraryFiles::Open(path, mode);
}

int korvel_library_remove(const char* path) { return korvel::utilities::LibraryFiles::Remove(path); }
}
