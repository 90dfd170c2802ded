// The files of the automatic-differentiation library, kept inside the process. When it loads, the library reads a
// settings file, .adolcrc, from the working folder, which could change its buffers, its stores and the folder of its
// tapes; and it writes a tape that outgrows its buffers to files of fixed names (ADOLC-Taylors_0.tap and the like) in
// that folder, reads them back by name and removes them by name. It reaches every one of these files through the C
// library's fopen and remove, which the program defines in place of the C library's own for the library to call:
// the settings file is never found, and the tape files are kept in the process's memory, where no other run sees
// them and from which nothing outlives the process, however it ends. Every other file goes to the C library.
#ifndef KORVEL_MINIMISERS_CHILDREN_ADOLC_LIBRARYFILES_H_
#define KORVEL_MINIMISERS_CHILDREN_ADOLC_LIBRARYFILES_H_

namespace korvel {
namespace minimisers {
namespace adolc {

class LibraryFiles {
 public:
  // The tape files the library has created (or emptied, to write them again) since the process started.
  static int created();
  // Releases what the library wrote for the tape tag: it leaves the file of a tape's Taylor values behind when it
  // removes the tape.
  static void Release(short tag);
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_LIBRARYFILES_H_
