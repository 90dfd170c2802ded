// What the two catch-driven mortality events share: their keywords, the catches by year, the selectivities and
// penalty they resolve, and the exploitation rate that a year's catch asks of the vulnerable stock, capped at
// u_max. Each event measures the vulnerable stock and removes the fish in its own way.
#ifndef KORVEL_PROCESSES_CHILDREN_CATCHEVENT_H_
#define KORVEL_PROCESSES_CHILDREN_CATCHEVENT_H_

#include "Utilities/Types.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Partition/Accessors/Categories.h"
#include "Processes/Process.h"
#include "Processes/Shares.h"

namespace korvel {

class Model;
class Selectivity;
namespace penalties {
class Process;
}

namespace processes {

class CatchEvent : public Process {
 public:
  // The description of each keyword, which differ between the two events.
  struct Descriptions {
    const char* categories;
    const char* selectivities;
    const char* years;
    const char* catches;
    const char* u_max;
    const char* penalty;
  };

  ~CatchEvent() override = default;

  // A project may give a year a catch that the map did not hold when the event was built, or change a selectivity.
  void RefreshDerivedValues() override {
    IndexCatchesByYear();
    most_selected_.clear();
  }

  // Whether the last run cut the catch of the year to what u_max allows, in a year of the run;
  // false for a year without a catch.
  bool CappedIn(unsigned year) const;
  // The first of the years CappedIn can be asked about, and whether the last run cut each one's catch (not 0), by
  // year - first_catch_year().
  unsigned first_catch_year() const { return first_catch_year_; }
  const std::vector<char>& capped_by_year() const { return capped_by_year_; }

 protected:
  // u_max_range is the event's own: the two events accept different rates.
  CatchEvent(const Descriptions& descriptions, const base::Range& u_max_range);

  // Fills catches_by_year_ from the years and catches, refusing a year given twice and a negative catch.
  void FillCatchesByYear();
  // Refuses a category the partition does not hold, before any accessor meets it.
  void CheckCategories();
  void DoBuild() override;
  // Warns, at the selectivities line, when the run's selectivities select no fish at any age of the categories, so
  // that no catch can be taken in any year: a knife-edge beyond max_age, say. Judged for each run whose values are
  // reported, at the values of that run: an estimated selectivity may select fish at one row of -i and none at the
  // next, or none at a search's start and some where it ends.
  void WarnOfRun(const std::string& run) override;
  // The selectivities reset too, so their largest values are found again.
  void DoReset() override {
    most_selected_.clear();
    std::fill(capped_by_year_.begin(), capped_by_year_.end(), 0);
  }

  // The catch of the year, or null when the year has none; no look-up by year.
  adouble* CatchOf(unsigned year) const;
  // The rate catch / vulnerable, the vulnerable stock floored smoothly at 1e-15; above u_max it is u_max, and
  // the penalty (if any) is told the catch and the catch u_max allowed; a negative rate is 0.
  // In a run whose values are reported, a year's catch that u_max caps is warned about: a penalty shows only as a
  // score, and a projection scores nothing, so the run would otherwise go on unseen with a smaller catch than it
  // was given.
  adouble Exploitation(const adouble& catch_amount, const adouble& vulnerable);
  // Ends the run when the share of the fish an age loses, the exploitation rate x its selectivity, is above 1 in any
  // category (or refuses the point a search or a chain tries): a selectivity above 1 / u_max can take more fish than
  // there are.
  void RefuseSharesAboveOne(const adouble& exploitation);

  std::shared_ptr<Model> model_;
  partition::accessors::Categories partition_;
  std::vector<std::string> category_labels_;
  std::vector<std::string> selectivity_labels_;
  std::vector<std::shared_ptr<Selectivity>> selectivities_;
  adouble u_max_;
  std::vector<adouble> catches_;
  // What execution reads and estimates change.
  std::map<unsigned, adouble> catches_by_year_;
  std::vector<unsigned> years_;
  std::string penalty_label_;
  std::shared_ptr<penalties::Process> penalty_;

 private:
  // The largest value of each category's selectivity over its ages, by position in the year's categories, with the
  // record it was found for; found at the first execution after a build, a reset or a refresh.
  struct MostSelectedOf {
    const partition::Category* record = nullptr;
    MostSelected most;
    // Whether u_max x the largest value is more than 1, so that a year's rate, at most u_max, could take more fish
    // than there are: only then is each year's share compared with 1. The comparison is recorded, so that a point
    // where it turns records a new tape, with the years' comparisons.
    bool may_take_too_many = false;
  };
  std::vector<MostSelectedOf> most_selected_;
  // The limit of 1 on the shares the event takes, through which it refuses a share above it.
  model::StateChecks::Limit share_limit_{*this, model::StateChecks::Limit::Kind::kShareAtMostOne};
  // The entry of catches_by_year_ of each model and projection year, by year - first_catch_year_; null for a
  // year without one. Map nodes keep their addresses, so estimates writing the map are seen.
  std::vector<adouble*> catch_by_year_index_;
  unsigned first_catch_year_ = 0;
  // Whether the run cut each year's catch at u_max, by year - first_catch_year_, set as the years run: plain flags,
  // so that a run pays nothing more for them, read only where a warning asks where the catches meet their caps.
  std::vector<char> capped_by_year_;
  // Set by WarnOfRun where the run's selectivities select no fish; the warning there stands for every year's capped
  // catch of the run.
  bool selects_no_fish_ = false;

  // Points each year of catch_by_year_index_ at its entry of catches_by_year_.
  void IndexCatchesByYear();
  // Warns, naming the year, the catch asked and the catch taken, when the rate found for the catch is u_max and
  // the catch taken at it falls short; read from the values the cap has left, apart from its arithmetic.
  void WarnIfCatchCapped(const adouble& catch_amount, const adouble& vulnerable, const adouble& exploitation) const;
};

}  // namespace processes
}  // namespace korvel

#endif  // KORVEL_PROCESSES_CHILDREN_CATCHEVENT_H_
