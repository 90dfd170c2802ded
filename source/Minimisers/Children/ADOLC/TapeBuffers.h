// Records the estimation's tapes with buffers sized from the tapes already recorded, so that a model's tape stays
// in memory and the automatic-differentiation library writes no tape file into the working directory, and takes the
// gradient from the last one.
#ifndef KORVEL_MINIMISERS_CHILDREN_ADOLC_TAPEBUFFERS_H_
#define KORVEL_MINIMISERS_CHILDREN_ADOLC_TAPEBUFFERS_H_

#include <cstddef>
#include <vector>

namespace korvel {
namespace minimisers {
namespace adolc {

class TapeBuffers {
 public:
  // The number of entries of each of the four buffers of one tape.
  struct Sizes {
    std::size_t operations;
    std::size_t locations;
    std::size_t values;
    std::size_t taylors;
  };
  // What one recorded tape holds, from the library's statistics.
  struct Statistics {
    std::size_t operations = 0;
    std::size_t locations = 0;
    std::size_t values = 0;
    std::size_t taylors = 0;
    std::size_t max_live = 0;
    // Whether any part of the tape went to a file because a buffer was too small.
    bool written_to_file = false;
  };

  explicit TapeBuffers(short tag);
  // Stops a recording that an error interrupted, and releases the tape and any file it left.
  ~TapeBuffers();
  TapeBuffers(const TapeBuffers&) = delete;
  TapeBuffers& operator=(const TapeBuffers&) = delete;

  // Starts recording with the current sizes. The recording keeps the values it computes, so that the gradient
  // needs no forward sweep of its own.
  void Start();
  // Stops recording and sizes later tapes to what this one needed, with room to spare.
  void Finish();
  // The gradient of the last tape's one dependent with respect to its n independents, at the point the tape was
  // recorded at: one reverse sweep over the values the recording kept. Returns the library's status.
  int Gradient(int n, double* result) const;
  // The Hessian of the last tape's dependent with respect to its independents at point, both triangles filled, by
  // second-order sweeps of the tape; point should be where the tape was recorded, so that every branch the tape
  // took holds there. Returns the library's status.
  int Hessian(const std::vector<double>& point, std::vector<std::vector<double>>& result) const;
  // Releases the tape from memory and removes whatever file of it the library wrote; nothing once released.
  void Release();

  const Statistics& last_tape() const { return last_tape_; }

 private:
  // Reads the statistics of a recorded tape.
  static Statistics Read(short tag);

  const short tag_;
  Statistics last_tape_;
  bool spilled_ = false;
  // Whether a tape was recorded since the last release.
  bool held_ = false;
  // The sizes the next tape gets, learned from every tape of the process, so a later search starts at the size an
  // earlier one found. The first tape of a run gets generous ones: a buffer's memory is taken from the system only
  // where the tape writes, so unused room costs address space alone.
  static Sizes sizes_;
  static bool learned_;
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_TAPEBUFFERS_H_
