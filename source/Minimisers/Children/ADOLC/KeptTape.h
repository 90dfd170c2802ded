// A function of the model kept on one tape from point to point: each point is evaluated on the tape last recorded,
// and the model runs, recording a new tape, only where that tape cannot serve: before the first point, where a
// comparison the tape recorded comes out the other way, and where a value is not finite, so that the model's own
// checks name what went wrong. A search and a chain thus pay for the model once, and for a sweep of its tape at
// every other point.
#ifndef KORVEL_MINIMISERS_CHILDREN_ADOLC_KEPTTAPE_H_
#define KORVEL_MINIMISERS_CHILDREN_ADOLC_KEPTTAPE_H_

#include <functional>
#include <vector>

#include "Minimisers/Children/ADOLC/TapeBuffers.h"

namespace korvel {
namespace minimisers {
namespace adolc {

class KeptTape {
 public:
  // Runs the function at point while the tape records: marks the point as the independents, computes, and marks
  // the results as the dependents into values.
  using Recorder = std::function<void(const std::vector<double>& point, std::vector<double>& values)>;

  // What the tape is asked for besides the function's values.
  enum class Derivatives { kNone, kGradient, kGradientAndHessian };

  // independents and dependents: the sizes of the function's point and values. With record_always, every point
  // records a new tape, as when something outside the function's values must see each run of the model.
  KeptTape(short tag, int independents, int dependents, Derivatives derivatives, bool record_always,
           Recorder record);

  // The function's values at point. Returns true when a new tape was recorded there (the model ran at point).
  bool Evaluate(const std::vector<double>& point, std::vector<double>& values);
  // The gradient of the first value at the last point evaluated. Returns the library's status.
  int Gradient(std::vector<double>& result) const;
  // The Hessian of the first value at point, on the kept tape when its comparisons hold there, else on a tape
  // recorded anew at point. Returns the library's status.
  int Hessian(const std::vector<double>& point, std::vector<std::vector<double>>& result);
  // Releases the tape.
  void Release();

  // What the last recording held.
  const TapeBuffers::Statistics& last_tape() const { return tape_.last_tape(); }
  int evaluations() const { return evaluations_; }
  int recordings() const { return recordings_; }

 private:
  void Record(const std::vector<double>& point, std::vector<double>& values);

  TapeBuffers tape_;
  const int independents_;
  const int dependents_;
  const bool gradients_;
  const bool record_always_;
  Recorder record_;
  bool recorded_ = false;
  // Whether the values at the point of the last recording were all finite.
  bool recorded_finite_ = false;
  int evaluations_ = 0;
  int recordings_ = 0;
};

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel

#endif  // KORVEL_MINIMISERS_CHILDREN_ADOLC_KEPTTAPE_H_
