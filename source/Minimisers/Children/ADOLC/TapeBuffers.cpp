#include "Minimisers/Children/ADOLC/TapeBuffers.h"

#include <adolc/drivers/drivers.h>
#include <adolc/interfaces.h>
#include <adolc/taping.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace korvel {
namespace minimisers {
namespace adolc {

namespace {
// 2^25 entries: room for a model of several million operations before any statistics are known.
constexpr std::size_t kFirstGuess = std::size_t(1) << 25;
// The library counts buffer entries in 32 bits.
constexpr std::size_t kLargest = 0xffffffffu;

// Room for a later tape to be somewhat longer, as when a branch of the model changes between evaluations.
std::size_t WithRoom(std::size_t needed) { return std::min(kLargest, needed + needed / 2 + 65536); }

// Blocks up to this size come from the heap (the allocator's largest setting), and this much freed memory stays there.
constexpr int kLargestHeapBlock = 32 * 1024 * 1024;
constexpr int kKeptFreeMemory = 512 * 1024 * 1024;

// The names the library gives the files of a tape that does not fit its buffers.
const char* const kFilePrefixes[] = {"ADOLC-Operations_", "ADOLC-Locations_", "ADOLC-Values_", "ADOLC-Taylors_"};
}  // namespace

TapeBuffers::Sizes TapeBuffers::sizes_ = {kFirstGuess, kFirstGuess, kFirstGuess, kFirstGuess};
bool TapeBuffers::learned_ = false;

TapeBuffers::TapeBuffers(short tag) : tag_(tag) {
  // The library allocates a tape's buffers afresh for every tape and its sweep arrays for every gradient. Blocks of
  // a few megabytes would each be mapped from the system and returned to it, so that every page of every tape
  // faulted in anew (a fifth of the time of an estimation or more); kept in the heap, the memory of one tape serves
  // the next.
  static const bool keep_memory = [] {
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
    return true;
  }();
  (void)keep_memory;
}

TapeBuffers::~TapeBuffers() {
  // Reached with a recording still open only when an error interrupted the model; the library may fail again here,
  // and nothing may escape a destructor.
  try {
    if (isTaping()) trace_off(0);
    Release();
  } catch (...) {
  }
}

void TapeBuffers::Start() {
  held_ = true;
  // Keeping the values costs the recording a few per cent; the gradient then skips the forward sweep that would
  // compute them again, which costs about as much as the reverse sweep itself.
  trace_on(tag_, 1, static_cast<uint>(sizes_.operations), static_cast<uint>(sizes_.locations),
           static_cast<uint>(sizes_.values), static_cast<uint>(sizes_.taylors));
}

TapeBuffers::Statistics TapeBuffers::Read(short tag) {
  std::size_t stats[STAT_SIZE] = {};
  tapestats(tag, stats);
  Statistics result;
  result.operations = stats[NUM_OPERATIONS];
  result.locations = stats[NUM_LOCATIONS];
  result.values = stats[NUM_VALUES];
  result.taylors = stats[TAY_STACK_SIZE];
  result.max_live = stats[NUM_MAX_LIVES];
  // The Taylor values go to a file during the gradient's sweeps when their stack outgrows its buffer.
  result.written_to_file = stats[OP_FILE_ACCESS] != 0 || stats[LOC_FILE_ACCESS] != 0 || stats[VAL_FILE_ACCESS] != 0 ||
                           stats[TAY_STACK_SIZE] > stats[TAY_BUFFER_SIZE];
  return result;
}

void TapeBuffers::Finish() {
  trace_off(0);
  last_tape_ = Read(tag_);
  spilled_ = spilled_ || last_tape_.written_to_file;
  // The first tape replaces the guess, so that buffers of a small model stay small enough for the allocator to
  // reuse their memory from tape to tape; later tapes only ever grow them.
  const Sizes needed = {WithRoom(last_tape_.operations), WithRoom(last_tape_.locations), WithRoom(last_tape_.values),
                        WithRoom(last_tape_.taylors)};
  if (!learned_) {
    sizes_ = needed;
    learned_ = true;
    return;
  }
  sizes_.operations = std::max(sizes_.operations, needed.operations);
  sizes_.locations = std::max(sizes_.locations, needed.locations);
  sizes_.values = std::max(sizes_.values, needed.values);
  sizes_.taylors = std::max(sizes_.taylors, needed.taylors);
}

int TapeBuffers::Gradient(int n, double* result) const {
  double weight = 1.0;
  return fos_reverse(tag_, 1, n, &weight, result);
}

int TapeBuffers::Hessian(const std::vector<double>& point, std::vector<std::vector<double>>& result) const {
  const int n = static_cast<int>(point.size());
  std::vector<double> argument(point);
  result.assign(point.size(), std::vector<double>(point.size(), 0.0));
  std::vector<double*> rows(point.size());
  for (std::size_t i = 0; i < point.size(); ++i) rows[i] = result[i].data();
  const int status = hessian(tag_, n, argument.data(), rows.data());
  // The library fills the lower triangle.
  for (std::size_t i = 0; i < point.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) result[j][i] = result[i][j];
  }
  return status;
}

void TapeBuffers::Release() {
  if (!held_) return;
  held_ = false;
  removeTape(tag_, ADOLC_REMOVE_COMPLETELY);
  if (!spilled_) return;
  // The library leaves some of a tape's files behind when it removes the tape.
  for (const char* prefix : kFilePrefixes) std::remove((prefix + std::to_string(tag_) + ".tap").c_str());
  spilled_ = false;
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
