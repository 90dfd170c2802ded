/*
 * Validates every minimiser, then picks the active one: a lone minimiser is always made active,
 * and of several, the one marked active is kept.
 */
#include "Minimisers/Manager.h"

#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace minimisers {

void Manager::RemoveAllObjects() {
  active_minimiser_.reset();
  objects_.clear();
}

void Manager::Validate() {
  LOG_TRACE();
  Walk(&Minimiser::Validate);

  // Cleared first, so that with none marked active no earlier choice remains.
  active_minimiser_.reset();
  if (objects_.size() == 1) {
    // Marked active so that it reports active even where its "active" line said false.
    objects_[0]->set_active(true);
    active_minimiser_ = objects_[0];
    return;
  }

  unsigned active_count = 0;
  for (const auto& minimiser : objects_) {
    if (!minimiser->active()) continue;
    active_minimiser_ = minimiser;
    ++active_count;
  }
  if (active_count > 1)
    LOG_FATAL() << "More than one @minimiser block has active set to true. You can only have one active minimiser "
                   "per run";
}

}  // namespace minimisers
}  // namespace korvel
