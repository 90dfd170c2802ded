// The run's own temporary folder. The automatic-differentiation library reads its settings from a file in the
// working folder when the program loads, and writes a tape that outgrows its buffers to files of fixed names in its
// tape folder, the working folder unless those settings name another. So, before any library starts, the program
// makes a private folder, names it there as the tape folder and loads the library from inside it; then it returns
// to the working folder, which neither a settings file nor any tape file of the run ever touches. Two runs side by
// side in one folder each have their own. The folder is removed at every end of the process: a normal exit, an
// error (which ends the process at once), and the signals that end it.
#ifndef KORVEL_UTILITIES_SCRATCHFOLDER_H_
#define KORVEL_UTILITIES_SCRATCHFOLDER_H_

namespace korvel {
namespace utilities {

class ScratchFolder {
 public:
  // The folder's path, or an empty text when none could be made (the library then keeps its own defaults).
  static const char* path();
  // Removes the files of the tape tag that the library wrote into the folder, if any.
  static void RemoveTapeFiles(int tag);
  // Removes the folder and whatever the library left in it; safe to call again, and from a signal handler.
  static void Remove();
};

}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_SCRATCHFOLDER_H_
