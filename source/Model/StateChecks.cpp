#include "Model/StateChecks.h"

#include <sstream>

#include "BaseClasses/Object.h"
#include "Utilities/To.h"

namespace korvel {
namespace model {

StateChecks& StateChecks::Instance() {
  static StateChecks checks;
  return checks;
}

StateChecks::Watch::Watch(bool trying) : was_trying_(Instance().trying_) {
  StateChecks& checks = Instance();
  checks.BeginRun();
  checks.trying_ = trying;
}

StateChecks::Watch::~Watch() {
  StateChecks& checks = Instance();
  if (checks.trying_ && !checks.failure_.empty()) ++checks.refused_points_;
  checks.trying_ = was_trying_;
}

bool StateChecks::Watch::Failed() const { return !Instance().failure_.empty(); }

void StateChecks::BeginRun() {
  failure_.clear();
  largest_share_ = 0.0;
  largest_share_process_ = nullptr;
}

void StateChecks::Keep(const std::string& words) {
  if (failure_.empty()) failure_ = words;
}

int StateChecks::TakeRefusedPoints() {
  const int refused = refused_points_;
  refused_points_ = 0;
  return refused;
}

std::string StateChecks::LimitPressed(int refused_points) const {
  if (refused_points == 0 || largest_share_process_ == nullptr || !(largest_share_ > 1.0 - kNearTheLimit)) return "";
  std::ostringstream words;
  words << largest_share_process_->location() << ": at the fit's best point the largest share of the fish the process "
        << "takes is " << utilities::ExactText(largest_share_)
        << ", at the limit of 1 beyond which it would take more fish than there are, and the search refused "
        << refused_points << (refused_points == 1 ? " point" : " points")
        << " beyond a limit of the model's state: the fit stands where the limit holds it, which need not be a "
           "minimum of the objective. Bound the estimates that move the share (or fix them) so that it stays at "
           "most 1";
  return words.str();
}

}  // namespace model
}  // namespace korvel
