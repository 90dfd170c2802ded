#include "Minimisers/Children/ADOLC/TapeBuffers.h"

#include <adolc/adolc_fatalerror.h>
#include <adolc/drivers/drivers.h>
#include <adolc/interfaces.h>
#include <adolc/taping.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Utilities/LibraryFiles.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace minimisers {
namespace adolc {

namespace {
// The first tape's buffers, before the model's own size is known: room for two million operations, sixteen million
// locations and a million values, 74 MB (a model of 100 ages, 200 years and 4 categories records 0.9 million, 2.3
// million and 0.14 million; the example 0.09, 0.21 and 0.01 million). A larger model's first tape goes on beyond them
// into the library's files, which grow in memory as it records (LibraryFiles), and is recorded again at its size, which
// costs one more run of the model. Room for 2^25 entries in each took 416 MB of address space, though only the entries
// a tape writes take memory: a small fit then asked for half a gigabyte, which a cluster that caps the address space of
// each job refuses. The locations, most of what a tape writes, get a buffer larger than a heap of the model thread
// holds (64 MB), which the allocator maps from the system on its own and returns whole once a tape of the model's size
// replaces the first: in a buffer of 16 MB, from the thread's heap, which keeps its memory, the pages the first tape
// wrote stayed with the process beside the tapes after it, and the 50x100x2 fit's peak memory was a quarter higher. The
// Taylor buffer is allocated anew for every sweep, so its first guess, 2^21 entries (16 MB), stays small enough for the
// allocator to keep from sweep to sweep; the first tape keeps no Taylor values, and one whose sweeps they would outgrow
// is recorded again at its size. The guess holds the Hessian's sweeps of 4 directions for a tape of up to 400 000
// Taylor values, so that the tape of a search's gradients serves its check on all but the largest models. (A first
// buffer as large as a Hessian's, though only the entries a sweep keeps are touched, raised the peak memory of the
// 50x100x2 fit by a quarter where other mappings of the process moved the model thread's heaps.)
constexpr TapeBuffers::Sizes kFirstGuess = {std::size_t(1) << 21, std::size_t(1) << 24, std::size_t(1) << 20,
                                            std::size_t(1) << 21};
// The library counts buffer entries in 32 bits.
constexpr std::size_t kLargest = 0xffffffffu;
// The Hessian's second-order sweeps take several directions at once. Each sweep walks the whole tape once whatever
// its directions, so more of them take fewer walks; but each direction keeps as many Taylor entries again as the
// tape's own, and adjoints of every live location besides, and that memory is first touched at the check (a page
// fault apiece) and outgrows the processor's caches. Measured by processor time with the page faults (fits of the
// example, of a 44-estimate model of its kind and of the models of bench/models, 14 to 204 estimates): 4 at once
// take 0.85-0.93 of the time of 16 on the small and medium models, at a third to a half less peak memory, and more
// gain nothing there; on the largest, 204 estimates, 5 at once are faster than 4 and than 8, at three quarters of
// the memory of 8.
constexpr int kHessianDirections = 4;
// So a Hessian of many estimates takes more directions at a time, as many as keep its sweeps to this many.
constexpr int kMostHessianSweeps = 48;
// Directions beyond this gain nothing on any model measured.
constexpr int kMostHessianDirections = 16;
// The Taylor buffer of a tape whose Hessian may be taken holds this many entries for those sweeps (56 MB) where
// that takes one direction at a time or more. The library allocates the buffer anew for every sweep; up to this size
// it comes from one of the model thread's heaps, which the allocator keeps from sweep to sweep, while a larger block
// is mapped from the system, and every page of it faulted in, at every sweep. A large model sweeps fewer directions
// at a time instead, and the largest one at a time in a buffer of whatever size that takes.
constexpr std::size_t kHessianTaylors = std::size_t(7) << 20;
// The Hessian's first sweep is a narrow one where its forward arrays would take this much (see Hessian).
constexpr std::size_t kNarrowFirstSweep = std::size_t(1) << 20;
// Entries of a Taylor buffer kept free beyond what a sweep keeps: a second-order sweep that fills its buffer to the
// last entry fails.
constexpr std::size_t kTaylorMargin = 64;

// Room for a later tape to be somewhat longer, as when a branch of the model changes between evaluations.
std::size_t WithRoom(std::size_t needed) { return std::min(kLargest, needed + needed / 2 + 65536); }

// Freed memory up to this much stays with the process.
constexpr int kKeptFreeMemory = 512 * 1024 * 1024;
// Each block of memory a thread's heap takes from the system is kept once taken (glibc's heaps of a thread are 64 MB
// at most, and one that becomes empty is returned whole unless this much padding is kept).
constexpr int kKeptThreadHeap = 64 * 1024 * 1024;
}  // namespace

TapeBuffers::TapeBuffers(short tag, int hessian_size)
    : tag_(tag), hessian_size_(std::max(0, hessian_size)), sizes_(kFirstGuess) {
  // The library allocates a tape's buffers afresh for every tape and its sweep arrays for every sweep, on the model
  // thread. Blocks that were mapped from the system and returned to it one by one, or whole heaps of the thread
  // returned once empty, would make every page of every tape fault in anew (several times the cost of the tape on a
  // large model). Taken from the heap and kept there, the memory of one tape serves the next.
  static const bool keep_memory = [] {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
    mallopt(M_TOP_PAD, kKeptThreadHeap);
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
  // A tape that went partly to the library's files is recorded again at its size: what it wrote there goes first,
  // so that a large model's first tape and the one that replaces it are never held at once.
  if (last_tape_.written_to_file) Release();
  held_ = true;
  taylor_buffer_ = TaylorBuffer();
  // Keeping the values costs the recording a few per cent; the gradient then skips the forward sweep that would
  // compute them again, which costs about as much as the reverse sweep itself. The first tape's values could
  // outgrow the buffer guessed for them.
  taylors_kept_ = learned_;
  try {
    trace_on(tag_, learned_ ? 1 : 0, static_cast<uint>(sizes_.operations), static_cast<uint>(sizes_.locations),
             static_cast<uint>(sizes_.values), static_cast<uint>(taylor_buffer_));
  } catch (const ::FatalError&) {
    // The library allocates the buffers as the recording starts; its own report is only an error code.
    const double bytes =
        static_cast<double>(sizes_.operations * sizeof(unsigned char) + sizes_.locations * sizeof(locint) +
                            sizes_.values * sizeof(double) + taylor_buffer_ * sizeof(double));
    LOG_FATAL() << "The automatic-differentiation tape that records the model could not be given its buffers: they "
                   "take "
                << std::ceil(bytes / (1024.0 * 1024.0)) << " MB (room for " << sizes_.operations << " operations, "
                << sizes_.locations << " locations, " << sizes_.values << " values and " << taylor_buffer_
                << " Taylor values"
                << (learned_ ? ", sized from the tapes recorded before"
                             : ", the first tape's guess, before the model's own size is known")
                << "), more memory than this run can have";
  }
}

int TapeBuffers::HessianWidth() const {
  const int spread = (hessian_size_ + kMostHessianSweeps - 1) / kMostHessianSweeps;
  const int widest = std::min({hessian_size_, kMostHessianDirections, std::max(kHessianDirections, spread)});
  if (widest == 0) return 0;
  // A direction fewer at a time is worth a sweep more: each direction's Taylor entries are as many as the tape's
  // own, first touched at the check, and a sweep walks the tape once. So the sweeps take as few directions as keep
  // them to one more than the widest take (the example's 14 estimates: five sweeps of 3, where four of 4 took 0.9 MB
  // more peak memory and no less time; on 44 estimates 3 at a time would take four sweeps more, and 1.03 times the
  // time).
  const auto sweeps = [this](int width) { return (hessian_size_ + width - 1) / width; };
  int width = widest;
  while (width > 1 && sweeps(width - 1) <= sweeps(widest) + 1) --width;
  return width;
}

std::size_t TapeBuffers::TaylorBuffer() const {
  if (hessian_size_ == 0 || !learned_) return sizes_.taylors;
  // The Hessian's sweeps keep, for each direction they take at once, as many Taylor entries as the tape's own, and
  // those entries once more: as many directions as a heap's buffer holds, or one in a buffer of its own size.
  const std::size_t directions = static_cast<std::size_t>(HessianWidth());
  const std::size_t one_direction = 2 * sizes_.taylors + kTaylorMargin;
  if (one_direction > kHessianTaylors) return std::min(kLargest, one_direction);
  return std::min(kHessianTaylors, (directions + 1) * sizes_.taylors + kTaylorMargin);
}

TapeBuffers::Statistics TapeBuffers::Read(short tag, bool taylors_kept) {
  std::size_t stats[STAT_SIZE] = {};
  tapestats(tag, stats);
  Statistics result;
  result.operations = stats[NUM_OPERATIONS];
  result.locations = stats[NUM_LOCATIONS];
  result.values = stats[NUM_VALUES];
  result.taylors = stats[TAY_STACK_SIZE];
  result.max_live = stats[NUM_MAX_LIVES];
  // The Taylor values of a recording that keeps them go to a file when their stack outgrows its buffer.
  result.written_to_file = stats[OP_FILE_ACCESS] != 0 || stats[LOC_FILE_ACCESS] != 0 || stats[VAL_FILE_ACCESS] != 0 ||
                           (taylors_kept && stats[TAY_STACK_SIZE] > stats[TAY_BUFFER_SIZE]);
  return result;
}

void TapeBuffers::Finish() {
  trace_off(0);
  last_tape_ = Read(tag_, taylors_kept_);
  taylors_kept_ = taylors_kept_ && !last_tape_.written_to_file;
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

bool TapeBuffers::HoldsTaylors() const { return last_tape_.taylors + kTaylorMargin <= taylor_buffer_; }

int TapeBuffers::Evaluate(int n, const double* point, int m, double* values, bool keep_for_gradient) {
  if (keep_for_gradient && !HoldsTaylors())
    LOG_CODE_ERROR() << "A sweep would keep " << last_tape_.taylors << " Taylor values of tape " << tag_
                     << " in a buffer of " << taylor_buffer_;
  taylors_kept_ = keep_for_gradient;
  return zos_forward(tag_, m, n, keep_for_gradient ? 1 : 0, point, values);
}

int TapeBuffers::Gradient(int n, int m, double* result) const {
  if (!taylors_kept_) LOG_CODE_ERROR() << "The gradient of tape " << tag_ << " was asked for where it kept no values";
  // The weights pick the first dependent; a tape has a handful of dependents at most.
  constexpr int kMostDependents = 8;
  double weights[kMostDependents] = {1.0};
  return fos_reverse(tag_, std::min(m, kMostDependents), n, weights, result);
}

int TapeBuffers::HessianDirections(std::size_t taylor_buffer) const {
  const std::size_t tape_taylors = std::max<std::size_t>(1, last_tape_.taylors);
  const std::size_t room = taylor_buffer > kTaylorMargin ? taylor_buffer - kTaylorMargin : 0;
  // A sweep of d directions keeps the tape's Taylor entries d + 1 times.
  const std::size_t directions = room / tape_taylors > 1 ? room / tape_taylors - 1 : 0;
  return static_cast<int>(std::min<std::size_t>(directions, static_cast<std::size_t>(HessianWidth())));
}

bool TapeBuffers::HessianWantsNewTape() const {
  return std::min(hessian_size_, HessianDirections(TaylorBuffer())) >
         std::min(hessian_size_, HessianDirections(taylor_buffer_));
}

int TapeBuffers::Hessian(const std::vector<double>& point, std::vector<std::vector<double>>& result) {
  const int n = static_cast<int>(point.size());
  result.assign(point.size(), std::vector<double>(point.size(), 0.0));
  if (n == 0) return 3;
  const int block = std::min(n, HessianDirections(taylor_buffer_));
  // Only a tape of more Taylor values than half the largest buffer the library counts leaves none for a direction.
  if (block == 0)
    LOG_FATAL() << "The Hessian of the objective at the fit needs " << 2 * last_tape_.taylors
                << " Taylor values in one sweep of its tape, more than the automatic-differentiation library holds ("
                << kLargest << "): the model is too large for the check of its fit";
  // The block's directions are unit vectors; the sweeps give the Hessian's columns along them.
  std::vector<std::vector<double>> directions(point.size(), std::vector<double>(block, 0.0));
  std::vector<std::vector<double>> columns(point.size(), std::vector<double>(block, 0.0));
  std::vector<double*> direction_rows(point.size());
  std::vector<double*> column_rows(point.size());
  for (std::size_t i = 0; i < point.size(); ++i) {
    direction_rows[i] = directions[i].data();
    column_rows[i] = columns[i].data();
  }
  std::vector<double> argument(point);
  // The sweeps leave second-order values in place of those a gradient reads.
  taylors_kept_ = false;
  int status = 3;
  // On a tape of many live locations the first sweep takes half the directions of the others. The library's
  // forward sweep takes a few small blocks from the allocator after its arrays (a double and a row of doubles for
  // each live location), and the allocator keeps them once they are freed; in the first sweep of a check nothing
  // freed is there to give them, so they are cut from the memory just past those arrays, where they keep the reverse
  // sweep's larger arrays from reusing it. A narrow first sweep leaves a smaller gap, and the blocks it frees serve
  // the later sweeps. It may take one sweep more, which a smaller gap does not repay. (50x100x2 fit: half a megabyte
  // less peak memory and fewer page faults; the columns are the same whatever the sweep that gives them.)
  const std::size_t forward_arrays = last_tape_.max_live * (static_cast<std::size_t>(block) + 2) * sizeof(double);
  const int first_block = forward_arrays >= kNarrowFirstSweep ? std::max(1, block / 2) : block;
  for (int first = 0; first < n;) {
    const int count = std::min(first == 0 ? first_block : block, n - first);
    for (int k = 0; k < block; ++k) {
      for (int i = 0; i < n; ++i) directions[i][k] = 0.0;
      if (k < count) directions[first + k][k] = 1.0;
    }
    status = std::min(status, hess_mat(tag_, n, count, argument.data(), direction_rows.data(), column_rows.data()));
    for (int i = 0; i < n; ++i) {
      for (int k = 0; k < count; ++k) result[i][first + k] = columns[i][k];
    }
    first += count;
  }
  // Both triangles come from their own sweeps; the lower one is kept, as a Hessian of the tape is symmetric up to
  // the rounding of its sweeps.
  for (std::size_t i = 0; i < point.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) result[j][i] = result[i][j];
  }
  return status;
}

void TapeBuffers::Release() {
  if (!held_) return;
  held_ = false;
  taylors_kept_ = false;
  removeTape(tag_, ADOLC_REMOVE_COMPLETELY);
  utilities::LibraryFiles::Release(tag_);
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
