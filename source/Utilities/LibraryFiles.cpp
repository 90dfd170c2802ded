#include "Utilities/LibraryFiles.h"

#include <adolc/interfaces.h>
#include <dlfcn.h>
#include <stdio.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace korvel {
namespace utilities {

const char kTapesInMemory = 0;

namespace {

// The library's settings file, and the names of its tape files: "ADOLC-" + kind + "_" + tag + ".tap".
constexpr char kSettingsFile[] = ".adolcrc";
constexpr char kTapePrefix[] = "ADOLC-";
constexpr char kTapeSuffix[] = ".tap";
constexpr std::size_t kPrefixLength = sizeof(kTapePrefix) - 1;
constexpr std::size_t kSuffixLength = sizeof(kTapeSuffix) - 1;

const char* BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash == nullptr ? path : slash + 1;
}

bool EndsWith(const char* text, const std::string& end) {
  const std::size_t length = std::strlen(text);
  return length >= end.size() && std::strcmp(text + length - end.size(), end.c_str()) == 0;
}

bool IsTapeFile(const char* path) {
  const char* name = BaseName(path);
  return std::strncmp(name, kTapePrefix, kPrefixLength) == 0 && std::strlen(name) > kPrefixLength + kSuffixLength &&
         EndsWith(name, kTapeSuffix);
}

using Contents = std::vector<char>;

// Every tape file the library has written and not removed, by the path it gave. Made on first use and never
// destroyed, since the library may still remove its files while the process's statics are destroyed.
struct Store {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<Contents>> files;
  int created = 0;
  LibraryFiles::Shortage shortage;
};

Store& TheStore() {
  static Store* store = new Store;
  return *store;
}

// One file the library holds open: the contents, which outlive their removal while the file is open, and its own
// position in them.
struct Handle {
  std::shared_ptr<Contents> contents;
  off64_t position = 0;
  bool append = false;
};

ssize_t Read(void* cookie, char* buffer, size_t size) {
  Handle& handle = *static_cast<Handle*>(cookie);
  std::lock_guard<std::mutex> lock(TheStore().mutex);
  const Contents& contents = *handle.contents;
  if (handle.position >= static_cast<off64_t>(contents.size())) return 0;
  const std::size_t count = std::min(size, contents.size() - static_cast<std::size_t>(handle.position));
  std::memcpy(buffer, contents.data() + handle.position, count);
  handle.position += static_cast<off64_t>(count);
  return static_cast<ssize_t>(count);
}

// Returns the bytes written; 0, which the C library takes for an error, when there is no memory for them.
ssize_t Write(void* cookie, const char* buffer, size_t size) {
  Handle& handle = *static_cast<Handle*>(cookie);
  std::lock_guard<std::mutex> lock(TheStore().mutex);
  Contents& contents = *handle.contents;
  if (handle.append) handle.position = static_cast<off64_t>(contents.size());
  const std::size_t end = static_cast<std::size_t>(handle.position) + size;
  try {
    if (end > contents.size()) contents.resize(end);
  } catch (const std::bad_alloc&) {
    // The contents grow as a vector does: by as much again as they hold, or by what is written where that is more.
    TheStore().shortage = {contents.size(), contents.size() + std::max(contents.size(), end - contents.size())};
    errno = ENOMEM;
    return 0;
  }
  std::memcpy(contents.data() + handle.position, buffer, size);
  handle.position = static_cast<off64_t>(end);
  return static_cast<ssize_t>(size);
}

int Seek(void* cookie, off64_t* offset, int whence) {
  Handle& handle = *static_cast<Handle*>(cookie);
  std::lock_guard<std::mutex> lock(TheStore().mutex);
  off64_t base = 0;
  if (whence == SEEK_CUR) base = handle.position;
  if (whence == SEEK_END) base = static_cast<off64_t>(handle.contents->size());
  if (base + *offset < 0) {
    errno = EINVAL;
    return -1;
  }
  handle.position = base + *offset;
  *offset = handle.position;
  return 0;
}

int Close(void* cookie) {
  std::lock_guard<std::mutex> lock(TheStore().mutex);
  delete static_cast<Handle*>(cookie);
  return 0;
}

// Opens a tape file in memory as fopen would open it on disk: "r" needs it to exist, "w" empties or creates it, "a"
// creates it and writes at its end; "+" adds the other direction.
FILE* OpenInMemory(const char* path, const char* mode) {
  if (mode == nullptr || mode[0] == '\0' || std::strchr("rwa", mode[0]) == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  Store& store = TheStore();
  std::unique_ptr<Handle> handle(new (std::nothrow) Handle);
  if (!handle) {
    errno = ENOMEM;
    return nullptr;
  }
  handle->append = mode[0] == 'a';
  {
    std::lock_guard<std::mutex> lock(store.mutex);
    auto found = store.files.find(path);
    if (found == store.files.end()) {
      if (mode[0] == 'r') {
        errno = ENOENT;
        return nullptr;
      }
      found = store.files.emplace(path, std::make_shared<Contents>()).first;
      ++store.created;
    } else if (mode[0] == 'w') {
      // A file open elsewhere keeps the contents it had, as it would keep an unlinked file's.
      found->second = std::make_shared<Contents>();
      ++store.created;
    }
    handle->contents = found->second;
  }
  const cookie_io_functions_t functions = {&Read, &Write, &Seek, &Close};
  FILE* file = fopencookie(handle.get(), mode, functions);
  if (file != nullptr) handle.release();
  return file;
}

int RemoveFromMemory(const char* path) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  if (store.files.erase(path) != 0) return 0;
  errno = ENOENT;
  return -1;
}

// The C library's own fopen and remove, past the program's definitions below.
FILE* CLibraryFopen(const char* path, const char* mode) {
  static auto* const next = reinterpret_cast<FILE* (*)(const char*, const char*)>(dlsym(RTLD_NEXT, "fopen"));
  return next(path, mode);
}

int CLibraryRemove(const char* path) {
  static auto* const next = reinterpret_cast<int (*)(const char*)>(dlsym(RTLD_NEXT, "remove"));
  return next(path);
}

// Defined by the build's copy of the differentiation library's archive, whose calls of fopen and remove come to
// LibraryFiles::Open and LibraryFiles::Remove (see LibraryFiles.h); null in a program linked with the library as
// it is installed.
extern "C" const char korvel_library_calls_redirected __attribute__((weak));

// The object (a shared library, or the program) that holds the differentiation library's code; null when it is the
// object that holds this code too (a library linked into the program, or a program that reaches the library's
// functions through stubs of its own), when its calls cannot be told from the program's.
const void* LibraryObject() {
  Dl_info library;
  Dl_info own;
  if (dladdr(reinterpret_cast<void*>(&zos_forward), &library) == 0 ||
      dladdr(reinterpret_cast<void*>(&LibraryObject), &own) == 0)
    return nullptr;
  return library.dli_fbase == own.dli_fbase ? nullptr : library.dli_fbase;
}

// Whether the call of the C library's fopen or remove that returns to caller was made by the differentiation
// library: never where the library's calls come to LibraryFiles instead. When its calls cannot be told from others,
// every call counts as its own, so that its files never reach the folder.
bool AskedByTheLibrary(const void* caller) {
  if (&korvel_library_calls_redirected != nullptr) return false;
  static const void* const library = LibraryObject();
  if (library == nullptr) return true;
  Dl_info info;
  return dladdr(caller, &info) != 0 && info.dli_fbase == library;
}

}  // namespace

int LibraryFiles::created() {
  Store& store = TheStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  return store.created;
}

bool LibraryFiles::Holds(const std::string& path) {
  Store& store = TheStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  return store.files.count(path) != 0;
}

LibraryFiles::Shortage LibraryFiles::shortage() {
  Store& store = TheStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  return store.shortage;
}

FILE* LibraryFiles::Open(const char* path, const char* mode) {
  if (path != nullptr) {
    if (std::strcmp(BaseName(path), kSettingsFile) == 0) {
      errno = ENOENT;
      return nullptr;
    }
    if (IsTapeFile(path)) return OpenInMemory(path, mode);
  }
  return CLibraryFopen(path, mode);
}

int LibraryFiles::Remove(const char* path) {
  // A tape file of the library's is never looked for in the folder, even when it is no longer held.
  if (path != nullptr && IsTapeFile(path)) return RemoveFromMemory(path);
  return CLibraryRemove(path);
}

void LibraryFiles::Release(short tag) {
  const std::string end = "_" + std::to_string(tag) + kTapeSuffix;
  Store& store = TheStore();
  std::lock_guard<std::mutex> lock(store.mutex);
  for (auto file = store.files.begin(); file != store.files.end();) {
    if (EndsWith(file->first.c_str(), end))
      file = store.files.erase(file);
    else
      ++file;
  }
}

}  // namespace utilities
}  // namespace korvel

// The C library's fopen and remove as every part of the process sees them. Where the differentiation library is the
// one installed, its own calls for its settings file and its tape files are answered here; every other call, whatever
// the name (a report's file may be named like a tape file), goes to the C library. The symbols are named outright, so
// that no header's renaming of fopen can move them; the settings file is looked for while the libraries load, before
// main.
extern "C" FILE* KorvelLibraryFopen(const char* path, const char* mode) __asm__("fopen");
extern "C" int KorvelLibraryRemove(const char* path) __asm__("remove");

extern "C" FILE* KorvelLibraryFopen(const char* path, const char* mode) {
  using namespace korvel::utilities;
  if (AskedByTheLibrary(__builtin_return_address(0))) return LibraryFiles::Open(path, mode);
  return CLibraryFopen(path, mode);
}

extern "C" int KorvelLibraryRemove(const char* path) {
  using namespace korvel::utilities;
  if (AskedByTheLibrary(__builtin_return_address(0))) return LibraryFiles::Remove(path);
  return CLibraryRemove(path);
}
