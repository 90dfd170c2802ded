#include "Utilities/ScratchFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace korvel {
namespace utilities {
namespace {

// What is set up here runs before the C++ library starts, so it keeps to the C library's plainest calls and to
// fixed buffers.
constexpr std::size_t kLongestPath = 512;
// The tapes whose files the library may write: the minimiser's and the chain's, with room to spare.
constexpr int kTapeTags = 4;
const char* const kTapeFilePrefixes[] = {"ADOLC-Operations_", "ADOLC-Locations_", "ADOLC-Values_", "ADOLC-Taylors_"};
constexpr int kTapeFileKinds = sizeof(kTapeFilePrefixes) / sizeof(kTapeFilePrefixes[0]);
// The name of the settings file the library reads from its starting folder.
constexpr const char* kSettingsFile = ".adolcrc";

char folder[kLongestPath] = "";
char settings_path[kLongestPath] = "";
// Every file the library could leave in the folder, worked out in advance so that a signal handler only unlinks.
char tape_paths[kTapeTags * kTapeFileKinds][kLongestPath] = {};
// The working folder and standard error, kept while the library loads inside the scratch folder; -1 when not kept.
int working_folder = -1;
int standard_error = -1;

bool Fits(int written) { return written > 0 && static_cast<std::size_t>(written) < kLongestPath; }

// The folder temporary folders go in: TMPDIR when it is an absolute path that the settings file can quote.
const char* TemporaryRoot() {
  const char* root = std::getenv("TMPDIR");
  if (root == nullptr || root[0] != '/' || std::strchr(root, '"') != nullptr || std::strlen(root) > 256) return "/tmp";
  return root;
}

bool WriteSettings() {
  char text[kLongestPath + 32];
  const int length = std::snprintf(text, sizeof(text), "\"TAPE_DIR\" = \"%s\"\n", folder);
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof(text)) return false;
  const int file = open(settings_path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (file < 0) return false;
  const bool written = write(file, text, length) == length;
  close(file);
  return written;
}

// Makes the folder and its settings file and moves into it, with standard error silenced, since the library
// announces the settings it reads there. Any failure leaves the process as it was, without a folder.
void EnterBeforeLibraries(int, char**, char**) {
  char pattern[kLongestPath];
  if (!Fits(std::snprintf(pattern, sizeof(pattern), "%s/korvel-XXXXXX", TemporaryRoot()))) return;
  if (mkdtemp(pattern) == nullptr) return;
  std::memcpy(folder, pattern, sizeof(folder));
  bool paths_fit = Fits(std::snprintf(settings_path, sizeof(settings_path), "%s/%s", folder, kSettingsFile));
  for (int tag = 0; tag < kTapeTags; ++tag) {
    for (int kind = 0; kind < kTapeFileKinds; ++kind) {
      paths_fit = paths_fit && Fits(std::snprintf(tape_paths[tag * kTapeFileKinds + kind], kLongestPath, "%s/%s%d.tap",
                                                  folder, kTapeFilePrefixes[kind], tag));
    }
  }
  working_folder = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (!paths_fit || working_folder < 0 || !WriteSettings() || chdir(folder) != 0) {
    if (working_folder >= 0) close(working_folder);
    working_folder = -1;
    ScratchFolder::Remove();
    return;
  }
  standard_error = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  const int silent = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (standard_error >= 0 && silent >= 0) dup2(silent, STDERR_FILENO);
  if (silent >= 0) close(silent);
}

// Runs before the libraries' own start-up code.
__attribute__((section(".preinit_array"), used)) void (*const enter_before_libraries)(int, char**,
                                                                                      char**) = &EnterBeforeLibraries;

void RemoveOnSignal(int signal_number) {
  ScratchFolder::Remove();
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

// The signals that end the process by default; one that the process was started ignoring stays ignored.
void RemoveOnEndingSignals() {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
    struct sigaction current;
    if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
    struct sigaction removal = {};
    removal.sa_handler = &RemoveOnSignal;
    sigemptyset(&removal.sa_mask);
    sigaction(signal_number, &removal, nullptr);
  }
}

// Once the libraries have started (this runs with the program's own start-up, after theirs): back to the
// working folder, standard error as it was, and the folder removed at every exit.
struct ReturnToWorkingFolder {
  ReturnToWorkingFolder() {
    if (standard_error >= 0) {
      dup2(standard_error, STDERR_FILENO);
      close(standard_error);
      standard_error = -1;
    }
    if (working_folder >= 0) {
      // Without the working folder every relative path of the run would resolve inside the scratch folder.
      if (fchdir(working_folder) != 0) {
        static const char kLost[] = "[ERROR] - The working folder could not be entered again after start-up\n";
        ssize_t ignored = write(STDERR_FILENO, kLost, sizeof(kLost) - 1);
        (void)ignored;
        ScratchFolder::Remove();
        _exit(255);
      }
      close(working_folder);
      working_folder = -1;
    }
    if (settings_path[0] != '\0') unlink(settings_path);
    if (folder[0] == '\0') return;
    std::atexit(&ScratchFolder::Remove);
    RemoveOnEndingSignals();
  }
} return_to_working_folder;

}  // namespace

const char* ScratchFolder::path() { return folder; }

void ScratchFolder::RemoveTapeFiles(int tag) {
  if (tag < 0 || tag >= kTapeTags) return;
  for (int kind = 0; kind < kTapeFileKinds; ++kind) {
    const char* tape_path = tape_paths[tag * kTapeFileKinds + kind];
    if (tape_path[0] != '\0') unlink(tape_path);
  }
}

void ScratchFolder::Remove() {
  if (folder[0] == '\0') return;
  unlink(settings_path);
  for (const char* tape_path : tape_paths) {
    if (tape_path[0] != '\0') unlink(tape_path);
  }
  rmdir(folder);
}

}  // namespace utilities
}  // namespace korvel
