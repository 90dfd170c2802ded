/*
 * Snapshots, from each process the manager holds that is a CatchEvent, its first catch year and
 * its per-year flags of whether the last run cut the catch at u_max, then lists by process label
 * the years where two snapshots disagree. Each snapshot holds its own copy of the flags, so a
 * later run leaves one already taken unchanged.
 */
#include "Processes/CatchCaps.h"

#include <algorithm>
#include <memory>

#include "Processes/Children/CatchEvent.h"
#include "Processes/Manager.h"

namespace korvel {
namespace processes {

CatchCaps CatchCaps::OfLastRun() {
  CatchCaps caps;
  for (const std::shared_ptr<Process>& process : Manager::Instance().objects()) {
    const CatchEvent* event = dynamic_cast<const CatchEvent*>(process.get());
    if (event == nullptr) continue;
    caps.of_.push_back({event, event->first_catch_year(), event->capped_by_year()});
  }
  return caps;
}

void CatchCaps::AddDiffering(const CatchCaps& other, std::vector<Met>& met) const {
  for (const Of& mine : of_) {
    auto theirs =
        std::find_if(other.of_.begin(), other.of_.end(), [&mine](const Of& of) { return of.process == mine.process; });
    if (theirs == other.of_.end()) continue;
    // Only years that both snapshots record are compared, so a shorter flag list limits the range.
    for (std::size_t k = 0; k < mine.capped.size() && k < theirs->capped.size(); ++k) {
      // The flags count only as zero or not zero.
      if ((mine.capped[k] != 0) == (theirs->capped[k] != 0)) continue;
      auto entry =
          std::find_if(met.begin(), met.end(), [&mine](const Met& m) { return m.process == mine.process->label(); });
      if (entry == met.end()) entry = met.insert(met.end(), Met{mine.process->label(), {}});
      const unsigned year = mine.first_year + static_cast<unsigned>(k);
      auto at = std::lower_bound(entry->years.begin(), entry->years.end(), year);
      // Years stay sorted and each is listed once, however often it differs.
      if (at == entry->years.end() || *at != year) entry->years.insert(at, year);
    }
  }
}

}  // namespace processes
}  // namespace korvel
