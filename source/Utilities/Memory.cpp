#include "Utilities/Memory.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace korvel {
namespace utilities {

namespace {
// Room for the message's text, and for whatever the allocator needs to give it out, however full the heap is.
constexpr std::size_t kReserve = 4 * 1024 * 1024;
std::atomic<void*> reserve{nullptr};
}  // namespace

void Memory::Reserve() {
  if (reserve.load() != nullptr) return;
  // Not readable or writable, so it is never touched and never counted as used memory, only as address space.
  void* mapped = mmap(nullptr, kReserve, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapped == MAP_FAILED) return;
  void* expected = nullptr;
  if (!reserve.compare_exchange_strong(expected, mapped)) munmap(mapped, kReserve);
}

void Memory::Release() {
  if (void* mapped = reserve.exchange(nullptr)) munmap(mapped, kReserve);
}

std::size_t Memory::HeapInUse() {
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

std::string Memory::Megabytes(double bytes) {
  std::ostringstream text;
  text << std::ceil(bytes / (1024.0 * 1024.0)) << " MB";
  return text.str();
}

std::string Memory::Shortage() {
  std::ostringstream text;
  text << "the program had taken " << Megabytes(static_cast<double>(HeapInUse())) << " when it asked for more";
  rlimit limit;
  if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    text << ", and this run may have at most " << Megabytes(static_cast<double>(limit.rlim_cur))
         << " (the limit of its address space)";
  return text.str();
}

void Memory::EndWithoutRoom() {
  static const char kBlock[] =
      "\n\n\n[ERROR] - An error has been encountered that prevents the program from continuing\n"
      "Error: The run ran out of memory, and even the message of where it did could not be written. Give the run more "
      "memory\n";
  // One write, of text that is there already; what it returns changes nothing now.
  const ssize_t written = write(STDOUT_FILENO, kBlock, sizeof(kBlock) - 1);
  (void)written;
  std::_Exit(255);
}

}  // namespace utilities
}  // namespace korvel
