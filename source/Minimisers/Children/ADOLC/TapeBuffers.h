// One tape of the automatic-differentiation library, kept in memory: recorded with buffers sized from the tapes
// already recorded, evaluated again at other points, and differentiated once or twice at the point it last saw. Its
// Taylor buffer is never outgrown: the first tape learns the sizes without keeping any Taylor values, and a sweep
// that keeps them runs only where the tape's buffer holds all it keeps. A tape that outgrows the buffers of its
// operations, locations or values goes partly to the library's files, which the program keeps in memory
// (LibraryFiles), and shows it in its statistics, so that it can be recorded again at its size.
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

  // hessian_size: the independents of a tape whose Hessian may be taken (0 for none); its Taylor buffer then has
  // room for the second-order sweeps of several directions at once.
  explicit TapeBuffers(short tag, int hessian_size = 0);
  // Stops a recording that an error interrupted, and releases the tape and any file it left.
  ~TapeBuffers();
  TapeBuffers(const TapeBuffers&) = delete;
  TapeBuffers& operator=(const TapeBuffers&) = delete;

  // Starts recording with the current sizes. Once the sizes are learned, the recording keeps the values it computes,
  // so that the gradient needs no forward sweep of its own; the first tape, whose Taylor values could outgrow a
  // buffer of a guessed size, keeps none.
  void Start();
  // Stops recording and sizes later tapes to what this one needed, with room to spare.
  void Finish();
  // The m dependents of the last tape at its n independents point, by a forward sweep that keeps what a gradient
  // there needs when keep_for_gradient is set (the sweep is cheaper without; with it, the tape must hold its Taylor
  // values). Returns the library's status: negative when a comparison recorded on the tape comes out the other way at
  // point, so that the tape does not compute the function there.
  int Evaluate(int n, const double* point, int m, double* values, bool keep_for_gradient);
  // The gradient of the first of the last tape's m dependents with respect to its n independents, at the point the
  // tape kept its Taylor values at (by its recording or by the last evaluation): one reverse sweep over them.
  // Returns the library's status.
  int Gradient(int n, int m, double* result) const;
  // The Hessian of the last tape's one dependent with respect to its independents at point, both triangles filled,
  // by vector sweeps of second order over as many directions at once as the width for its size (HessianWidth), or
  // fewer where the Taylor buffer holds fewer, and on a large tape half as many in the first. point should be one
  // where the tape computes the function, and the buffer must hold one direction at least (a tape recorded now holds
  // as many as it can: HessianWantsNewTape).
  // Returns the library's status, the lowest of its sweeps.
  int Hessian(const std::vector<double>& point, std::vector<std::vector<double>>& result);
  // Releases the tape from memory, with whatever the library wrote of it to its files; nothing once released.
  void Release();

  const Statistics& last_tape() const { return last_tape_; }
  // Whether the last tape's Taylor buffer holds the Taylor values of a sweep for a gradient: the first tape's buffer
  // is a guess, and a tape may have grown past the room of the ones before.
  bool HoldsTaylors() const;
  // Whether the Taylor values of the last point evaluated are kept for a gradient there.
  bool taylors_kept() const { return taylors_kept_; }
  // Whether a tape recorded now, with the sizes the last one showed, would take the Hessian's sweeps in more
  // directions at once than the last one can (which may be none): the first tape's Taylor buffer is a guess, though
  // one that holds the sweeps of all but the largest models.
  bool HessianWantsNewTape() const;

 private:
  // Reads the statistics of a recorded tape, which kept its Taylor values or not.
  static Statistics Read(short tag, bool taylors_kept);
  // The Taylor buffer a tape recorded now gets.
  std::size_t TaylorBuffer() const;
  // The directions that the Hessian's sweeps take at once where the Taylor buffer holds them, for the number of
  // independents: as few as keep the sweeps to one more than the widest for that size would take.
  int HessianWidth() const;
  // The directions that one second-order sweep of the last tape takes at once with a Taylor buffer of that size, so
  // that the buffer holds all the sweep keeps; 0 where it holds no direction.
  int HessianDirections(std::size_t taylor_buffer) const;

  const short tag_;
  const int hessian_size_;
  Statistics last_tape_;
  // The Taylor buffer the last tape was recorded with.
  std::size_t taylor_buffer_ = 0;
  bool taylors_kept_ = false;
  // Whether a tape was recorded since the last release.
  bool held_ = false;
  // The sizes a tape needs, learned from the tapes recorded here. The first tape gets ones that hold all but large
  // models; a larger one goes on into the library's files and is recorded again at its size.
  Sizes sizes_;
  bool learned_ = false;
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_TAPEBUFFERS_H_
