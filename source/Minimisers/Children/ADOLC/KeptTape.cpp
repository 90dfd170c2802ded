#include "Minimisers/Children/ADOLC/KeptTape.h"

#include <adolc/taping.h>

#include <cmath>

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace minimisers {
namespace adolc {

namespace {
bool AllFinite(const std::vector<double>& values) {
  for (double value : values) {
    if (!std::isfinite(value)) return false;
  }
  return true;
}
}  // namespace

KeptTape::KeptTape(short tag, int independents, int dependents, Derivatives derivatives, bool record_always,
                   Recorder record)
    : tape_(tag, derivatives == Derivatives::kGradientAndHessian ? independents : 0),
      independents_(independents),
      dependents_(dependents),
      gradients_(derivatives != Derivatives::kNone),
      record_always_(record_always),
      record_(std::move(record)) {
  // A comparison that came out the other way is handled here, by a new tape; the library's notice of it would only
  // puzzle a user.
  disableBranchSwitchWarnings();
}

void KeptTape::Record(const std::vector<double>& point, std::vector<double>& values) {
  tape_.Start();
  record_(point, values);
  tape_.Finish();
  // A kept tape may serve the whole search, so one that outgrew its buffers, or whose Taylor values its sweeps for
  // a gradient could not keep, is recorded again at the size it showed.
  if (tape_.last_tape().written_to_file || (gradients_ && !tape_.HoldsTaylors())) {
    tape_.Start();
    record_(point, values);
    tape_.Finish();
  }
  // The first tape keeps no Taylor values; a gradient at its point needs them.
  if (gradients_ && !tape_.taylors_kept())
    tape_.Evaluate(independents_, point.data(), dependents_, values.data(), true);
  recorded_ = true;
  recorded_finite_ = AllFinite(values);
  ++recordings_;
}

bool KeptTape::Evaluate(const std::vector<double>& point, std::vector<double>& values) {
  if (point.size() != static_cast<std::size_t>(independents_) || values.size() != static_cast<std::size_t>(dependents_))
    LOG_CODE_ERROR() << "A kept tape of " << independents_ << " independents and " << dependents_
                     << " dependents was handed " << point.size() << " and " << values.size();
  ++evaluations_;
  if (recorded_ && !record_always_) {
    // A status of 0 is a tie at a recorded comparison, which the tape still computes right.
    const int status = tape_.Evaluate(independents_, point.data(), dependents_, values.data(), gradients_);
    if (status >= 0 && AllFinite(values)) return false;
  }
  Record(point, values);
  return true;
}

int KeptTape::Gradient(std::vector<double>& result) const {
  result.assign(independents_, 0.0);
  return tape_.Gradient(independents_, dependents_, result.data());
}

int KeptTape::Hessian(const std::vector<double>& point, std::vector<std::vector<double>>& result) {
  if (!recorded_) LOG_CODE_ERROR() << "The Hessian of a kept tape was asked for before any tape was recorded";
  std::vector<double> values(dependents_, 0.0);
  // A tape recorded where the values are not finite (a state the model refuses scores infinity) holds no curvature.
  if (!recorded_finite_) Record(point, values);
  // The Hessian's sweeps take several directions at once where the Taylor buffer holds them. The tape of the
  // search's gradients serves as it is but where its buffer holds fewer than a tape recorded at the point now would:
  // the largest models, whose sweeps of those directions outgrow the first tape's buffer, or a tape that grew past
  // the room of the tapes before it. A tape recorded again at the same point learns its own size.
  while (tape_.HessianWantsNewTape()) Record(point, values);
  const int status = tape_.Hessian(point, result);
  if (status >= 0) return status;
  do {
    Record(point, values);
  } while (tape_.HessianWantsNewTape());
  return tape_.Hessian(point, result);
}

void KeptTape::Release() {
  tape_.Release();
  recorded_ = false;
}

}  // namespace adolc
}  // namespace minimisers
}  // namespace korvel
