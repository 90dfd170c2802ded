/*
 * Builds the total score in a fixed order: observations by year, penalties that have a score,
 * flagged penalties, every estimate's prior, then the additional priors. Each value passes through
 * AddComponent, which writes the next slot of score_list_ and sources_ and adds the value to
 * score_ and its category total; slots are reused between calls and trimmed to the count at the
 * end. NonFiniteComponents reads the stored values back and locates each non-finite one by its
 * source, or for a flagged penalty by matching its label against the penalties' labels;
 * WhyNotFinite wraps those lines into a message.
 */
#include "ObjectiveFunction/ObjectiveFunction.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>

#include "AdditionalPriors/Manager.h"
#include "Estimates/Manager.h"
#include "Observations/Manager.h"
#include "Penalties/Manager.h"
#include "Utilities/To.h"

namespace korvel {

namespace {

// True when label reads prefix + "->" + name, then "-" + the year's digits when there are any.
bool LabelReads(const std::string& label, const char* prefix, std::size_t prefix_size, const std::string& name,
                const char* year_digits, std::size_t year_size) {
  // Example: prefix "obs", name "cpue" and year 1995 give 3 + 2 + 4 + 1 + 4 = 14, the length of
  // "obs->cpue-1995".
  std::size_t size = prefix_size + 2 + name.size() + (year_size == 0 ? 0 : 1 + year_size);
  if (label.size() != size) return false;
  const char* text = label.data();
  // The length was checked first, so these compares stay within label.
  if (std::memcmp(text, prefix, prefix_size) != 0 || text[prefix_size] != '-' || text[prefix_size + 1] != '>')
    return false;
  text += prefix_size + 2;
  if (name.compare(0, name.size(), text, name.size()) != 0) return false;
  if (year_size == 0) return true;
  text += name.size();
  return text[0] == '-' && std::memcmp(text + 1, year_digits, year_size) == 0;
}

// The penalty that flagged the component labelled "penalty->" + its label + "(" + the flagging source + ")", or null.
const base::Object* FlaggingPenalty(const std::string& component_label) {
  // 9, the length of "penalty->", where the penalty's own label starts.
  const std::size_t start = std::strlen("penalty->");
  for (const auto& penalty : penalties::Manager::Instance().objects()) {
    const std::string& label = penalty->label();
    // The '(' after the label keeps a penalty labelled "a" from matching "penalty->ab(x)"; the
    // first penalty in the manager's order that matches is taken.
    if (component_label.size() > start + label.size() && component_label.compare(start, label.size(), label) == 0 &&
        component_label[start + label.size()] == '(')
      return penalty.get();
  }
  return nullptr;
}

}  // namespace

const std::shared_ptr<ObjectiveFunction>& ObjectiveFunction::Instance() {
  static std::shared_ptr<ObjectiveFunction> instance = std::make_shared<ObjectiveFunction>();
  return instance;
}

void ObjectiveFunction::CalculateScore() {
  // Only the count is reset: the slots from the last call are overwritten in place, keeping their
  // labels for reuse.
  component_count_ = 0;
  score_ = 0.0;

  likelihoods_ = 0.0;
  for (const auto& observation : observations::Manager::Instance().objects()) {
    const Observation::Scores& scores = observation->scores();
    // The year is named only when the observation scored more than one.
    bool with_year = scores.size() > 1;
    // An observation with no scores adds no component.
    for (const auto& year_score : scores)
      AddComponent("obs", observation->label(), with_year, year_score.first, year_score.second, Category::kLikelihoods,
                   observation.get());
  }

  penalties_ = 0.0;
  penalties::Manager& penalties = penalties::Manager::Instance();
  for (const auto& penalty : penalties.objects()) {
    if (penalty->has_score())
      AddComponent("penalty", penalty->label(), false, 0, penalty->GetScore(), Category::kPenalties, penalty.get());
  }
  for (const penalties::Info& flagged : penalties.flagged_penalties()) {
    // A flagged penalty that is not listed adds to the totals without a slot, so no component
    // names it.
    if (flagged.listed_) {
      AddComponent("penalty", flagged.label_, false, 0, flagged.score_, Category::kPenalties, nullptr);
    } else {
      score_ += flagged.score_;
      penalties_ += flagged.score_;
    }
  }

  // Every estimate, enabled or not: a profile's disabled estimate still has its prior.
  priors_ = 0.0;
  for (const auto& estimate : estimates::Manager::Instance().objects())
    AddComponent("prior", estimate->label(), false, 0, estimate->GetScore(), Category::kPriors, estimate.get());

  additional_priors_ = 0.0;
  for (const auto& additional_prior : additionalpriors::Manager::Instance().objects())
    AddComponent("additional_prior", additional_prior->label(), false, 0, additional_prior->GetScore(),
                 Category::kAdditionalPriors, additional_prior.get());

  // Shrinks the lists when this call wrote fewer components than the last; AddComponent already
  // grew them when it wrote more.
  score_list_.resize(component_count_);
  sources_.resize(component_count_);
}

void ObjectiveFunction::AddComponent(const char* prefix, const std::string& name, bool with_year, unsigned year,
                                     const adouble& value, Category category, const base::Object* source) {
  // Out of slots: one more is added to each parallel list so both keep the same length.
  if (component_count_ == score_list_.size()) {
    score_list_.emplace_back();
    sources_.emplace_back();
  }
  sources_[component_count_] = source;
  objective::Score& component = score_list_[component_count_++];

  char year_digits[16];
  std::size_t year_size = 0;
  // The digits of an unsigned value need at most 10 characters, well within the 16 given.
  if (with_year) year_size = std::to_chars(year_digits, year_digits + sizeof(year_digits), year).ptr - year_digits;
  std::size_t prefix_size = std::strlen(prefix);
  // The label the slot already holds is kept when it reads the same, so an unchanged model
  // rebuilds no text.
  if (!LabelReads(component.label_, prefix, prefix_size, name, year_digits, year_size)) {
    component.label_.assign(prefix, prefix_size).append("->").append(name);
    if (with_year) component.label_.append("-").append(year_digits, year_size);
  }

  // What the reports read: no recorded operation reads the copy, so it is set apart from the tape.
  component.score_.setValue(value.value());
  // The active value is summed so that the total's derivatives include this component.
  score_ += value;
  // The category totals are active too, so that a tape of the chain's points gives them wherever it is evaluated.
  switch (category) {
    case Category::kLikelihoods:
      likelihoods_ += value;
      break;
    case Category::kPenalties:
      penalties_ += value;
      break;
    case Category::kPriors:
      priors_ += value;
      break;
    case Category::kAdditionalPriors:
      additional_priors_ += value;
      break;
  }
}

std::string ObjectiveFunction::NonFiniteComponents() const {
  std::ostringstream lines;
  for (std::size_t i = 0; i < score_list_.size(); ++i) {
    const objective::Score& component = score_list_[i];
    const double value = component.score_.value();
    if (std::isfinite(value)) continue;
    // A null source marks a flagged penalty, found again by its label; if none matches, the line
    // has no location.
    const base::Object* source = sources_[i] != nullptr ? sources_[i] : FlaggingPenalty(component.label_);
    // tellp is above 0 once a line has been written, so lines are separated by a newline with none
    // leading.
    if (lines.tellp() > 0) lines << '\n';
    if (source != nullptr)
      lines << "At line " << source->parameters().defining_line_number() << " in file "
            << source->parameters().defining_file_name() << ": ";
    lines << component.label_ << " is " << utilities::NonFiniteText(value);
  }
  return lines.str();
}

std::string ObjectiveFunction::WhyNotFinite(const std::string& components) {
  // Only the empty text, where no component was named, takes the sum-too-large wording.
  if (components.empty()) return "Each of its components is finite: their sum is too large to hold";
  return "These of its components are not finite:\n" + components;
}

}  // namespace korvel
