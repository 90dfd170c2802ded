#include "Processes/Children/CatchEvent.h"

#include <algorithm>
#include <sstream>

#include <boost/algorithm/string/join.hpp>

#include "Categories/Categories.h"
#include "Model/Model.h"
#include "Model/StateChecks.h"
#include "Model/YearsOutsideRun.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Partition/Partition.h"
#include "Penalties/Children/Process.h"
#include "Penalties/Manager.h"
#include "Processes/Shares.h"
#include "Reports/Manager.h"
#include "Selectivities/Manager.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/Math/Recorded.h"
#include "Utilities/To.h"

namespace korvel {
namespace processes {

namespace {
// A number as messages write it: six significant digits.
std::string MessageText(double value) {
  std::ostringstream text;
  text << value;
  return text.str();
}
}  // namespace

CatchEvent::CatchEvent(const Descriptions& descriptions, const base::Range& u_max_range) : model_(Model::Instance()) {
  is_mortality_process_ = true;
  parameters_.Bind<std::string>("categories", &category_labels_, descriptions.categories,
                                parameterlist::Presence::kRequired);
  parameters_.Bind<std::string>("selectivities", &selectivity_labels_, descriptions.selectivities,
                                parameterlist::Presence::kRequired);
  parameters_.Bind<unsigned>("years", &years_, descriptions.years, parameterlist::Presence::kRequired);
  parameters_.Bind<adouble>("catches", &catches_, descriptions.catches, parameterlist::Presence::kRequired);
  parameters_.Bind<adouble>("u_max", &u_max_, descriptions.u_max, 0.99);
  parameters_.Bind<std::string>("penalty", &penalty_label_, descriptions.penalty, "");

  RegisterAsEstimable("u_max", &u_max_, u_max_range);
  // A negative catch is no catch: its exploitation rate would be taken as 0, and the run go on with none, unseen.
  RegisterAsEstimable("catches", &catches_by_year_, base::Range::AtLeast(0.0, "cannot be less than 0.0"));
}

void CatchEvent::FillCatchesByYear() {
  for (std::size_t i = 0; i < years_.size(); ++i) {
    if (catches_by_year_.find(years_[i]) != catches_by_year_.end()) {
      LOG_FATAL_P("years") << " year " << years_[i] << " has already been specified, please remove the duplicate";
    }
    if (const std::string* refusal = RangeRefusal("catches", catches_[i].value()))
      LOG_FATAL_P("catches") << ": catch " << catches_[i].value() << " of the year " << years_[i] << " " << *refusal;
    catches_by_year_[years_[i]] = catches_[i];
  }
}

void CatchEvent::CheckCategories() {
  if (const std::string* invalid = Categories::Instance()->FirstInvalid(category_labels_))
    LOG_FATAL_P("categories") << ObjectsFinder::NamesNo("category", *invalid, Categories::Instance()->category_names());
}

void CatchEvent::DoBuild() {
  partition_.Init(category_labels_);
  Changes(category_labels_);

  if (const std::string* missing =
          selectivities::Manager::Instance().GetSelectivities(selectivity_labels_, &selectivities_))
    LOG_FATAL_P("selectivities") << ObjectsFinder::NamesNo("selectivity", *missing,
                                                           selectivities::Manager::Instance().labels());

  if (!penalty_label_.empty()) {
    penalty_ = penalties::Manager::Instance().GetProcessPenalty(penalty_label_);
    if (!penalty_) {
      LOG_FATAL_P("penalty") << ObjectsFinder::NamesNo("process penalty", penalty_label_,
                                                       penalties::Manager::Instance().ProcessPenaltyLabels());
    }
  }

  model::WarnOfYearsOutsideRun(*this, years_, KORVEL_CALLER());
  // A project that changes a selectivity refreshes its users, the largest values kept here among them.
  for (const std::shared_ptr<Selectivity>& selectivity : selectivities_) selectivity->AddCachingUser(*this);
  most_selected_.clear();

  first_catch_year_ = model_->start_year();
  catch_by_year_index_.assign(model_->years().size(), nullptr);
  capped_by_year_.assign(catch_by_year_index_.size(), 0);
  IndexCatchesByYear();
}

void CatchEvent::WarnOfRun(const std::string& run) {
  selects_no_fish_ = false;
  bool any_catch = false;
  for (const auto& entry : catches_by_year_) any_catch = any_catch || entry.second.value() > 0.0;
  if (!any_catch) return;
  for (std::size_t k = 0; k < category_labels_.size() && k < selectivities_.size(); ++k) {
    if (MostSelectedAge(*selectivities_[k], Partition::Instance().category(category_labels_[k])).value > 0.0) return;
  }
  selects_no_fish_ = true;
  std::vector<std::string> labels;
  for (const std::shared_ptr<Selectivity>& selectivity : selectivities_) {
    if (std::find(labels.begin(), labels.end(), selectivity->label()) == labels.end())
      labels.push_back(selectivity->label());
  }
  const bool one = labels.size() == 1;
  reports::Manager::Instance().WaitUntilWritten();
  LOG_WARNING() << parameters_.location("selectivities") << ": " << (run.empty() ? "" : run + ", ") << "the selectivit"
                << (one ? "y " : "ies ") << boost::algorithm::join(labels, ", ") << (one ? " is" : " are")
                << " 0 at every age of the " << (category_labels_.size() == 1 ? "category " : "categories ")
                << boost::algorithm::join(category_labels_, ", ") << ", so " << label_
                << " catches no fish and none of its catches can be taken, in any year. Is " << (one ? "it" : "one")
                << " a knife-edge beyond max_age (" << model_->max_age() << "), or shifted the wrong way?";
}

void CatchEvent::IndexCatchesByYear() {
  for (std::size_t i = 0; i < catch_by_year_index_.size(); ++i) {
    auto found = catches_by_year_.find(first_catch_year_ + static_cast<unsigned>(i));
    catch_by_year_index_[i] = found == catches_by_year_.end() ? nullptr : &found->second;
  }
}

adouble* CatchEvent::CatchOf(unsigned year) const {
  const unsigned position = year - first_catch_year_;
  if (year < first_catch_year_ || position >= catch_by_year_index_.size()) return nullptr;
  return catch_by_year_index_[position];
}

bool CatchEvent::CappedIn(unsigned year) const {
  const unsigned position = year - first_catch_year_;
  return year >= first_catch_year_ && position < capped_by_year_.size() && capped_by_year_[position] != 0;
}

adouble CatchEvent::Exploitation(const adouble& catch_amount, const adouble& vulnerable) {
  using utilities::math::WherePositive;
  // 999999999999999.9 is the double nearest to 1 / 1e-15: the floor is 5e-16 for an empty stock.
  const adouble divisor = WherePositive(1e-15 - vulnerable, 1e-15 / (2.0 - vulnerable * 999999999999999.9), vulnerable);
  const adouble wanted_rate = catch_amount / divisor;
  // The cap at u_max and the floor at 0 are recorded with both sides: as a search moves, catches come to the cap
  // and leave it again, and one tape serves both.
  const adouble over_cap = wanted_rate - u_max_;
  const adouble exploitation = WherePositive(over_cap, u_max_, WherePositive(-wanted_rate, 0.0, wanted_rate));
  // Whether this run caps the catch names the penalty among the objective's components; the tape does not need it.
  const bool capped = over_cap.value() > 0.0;
  // The initialisation phases run in no year of their own.
  if (model_->state() == State::kExecute) {
    const unsigned position = model_->current_year() - first_catch_year_;
    if (position < capped_by_year_.size()) capped_by_year_[position] = capped;
  }
  if (penalty_) {
    // Where the cap does not hold the penalty compares 1 with 1 and scores 0, but it stands on the tape all the
    // same, for the points where the cap holds. It may take logarithms in place, so it is handed copies.
    adouble wanted = WherePositive(over_cap, catch_amount, 1.0);
    adouble allowed = WherePositive(over_cap, vulnerable * u_max_, 1.0);
    penalty_->Trigger(label_, wanted, allowed, capped);
  }
  // A search's runs and a chain's proposals pay no more for the warning than this test.
  if (model_->values_reported()) WarnIfCatchCapped(catch_amount, vulnerable, exploitation);
  return exploitation;
}

void CatchEvent::RefuseSharesAboveOne(const adouble& exploitation) {
  std::size_t k = 0;
  for (partition::Category* category : partition_) {
    // Found again after a reset, and for a year whose k-th category is another one.
    if (k >= most_selected_.size()) most_selected_.resize(k + 1);
    MostSelectedOf& most = most_selected_[k];
    if (most.record != category) {
      most = {category, MostSelectedAge(*selectivities_[k], *category), false};
      most.may_take_too_many = model::StateChecks::Exceeds(u_max_ * most.most.largest, 1.0);
    }
    const Shares shares("exploitation rate", exploitation, *selectivities_[k], *category, most.most);
    if (most.may_take_too_many)
      shares.RefuseAboveOne(share_limit_);
    else
      shares.Note(share_limit_);
    ++k;
  }
}

void CatchEvent::WarnIfCatchCapped(const adouble& catch_amount, const adouble& vulnerable,
                                   const adouble& exploitation) const {
  // The initialisation phases run in no year of their own.
  if (model_->state() != State::kExecute) return;
  const double asked = catch_amount.value();
  const double taken = vulnerable.value() * u_max_.value();
  if (exploitation.value() != u_max_.value() || !(taken < asked)) return;
  // No fish to catch at all is said once, for every year, before the run's years.
  if (selects_no_fish_ && vulnerable.value() <= 0.0) return;

  // Six digits as a rule; a catch short by less than they show is written whole, so that the two catches differ.
  std::string asked_text = MessageText(asked);
  std::string taken_text = MessageText(taken);
  if (asked_text == taken_text) {
    asked_text = utilities::ExactText(asked);
    taken_text = utilities::ExactText(taken);
  }
  const bool projection_year = model_->current_year() > model_->final_year();
  // What has been reported so far is written out first, so that the warning follows it in the output in the order
  // of the run, whatever the timing of the report thread.
  reports::Manager::Instance().WaitUntilWritten();
  LOG_WARNING() << location() << ": in the " << (projection_year ? "projection year " : "year ")
                << model_->current_year() << " the stock cannot give the catch of " << asked_text << ": at u_max "
                << u_max_.value() << " it gives " << taken_text << ", and the "
                << (projection_year ? "projection" : "run") << " goes on with that smaller catch";
}

}  // namespace processes
}  // namespace korvel
