#include "BaseClasses/Rule.h"

#include <cmath>
#include <utility>

#include "ParameterList/ParameterList.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace base {

Rule::Rule(std::string keyword, Range range, Side side, Words words)
    : keyword_(std::move(keyword)), range_(std::move(range)), side_(side), words_(std::move(words)) {}

void Rule::ClearValues() {
  terms_.clear();
  constant_ = 0.0;
}

void Rule::AddValue(const adouble& value, double weight) { terms_.push_back({&value, nullptr, 0, weight}); }

void Rule::AddValue(const std::vector<adouble>& list, std::size_t position, double weight) {
  terms_.push_back({nullptr, &list, position, weight});
}

double Rule::Sum() const {
  double sum = 0.0;
  for (const Term& term : terms_) sum += term.weight * term.Get().value();
  return sum + constant_;
}

bool Rule::Accepts(double sum) const {
  if (side_ != Side::kOutside) return range_.Holds(sum);
  return !std::isnan(sum) && !range_.Holds(sum);
}

bool Rule::Reads(const adouble* value) const {
  for (const Term& term : terms_) {
    if (&term.Get() == value) return true;
  }
  return false;
}

std::vector<const adouble*> Rule::Values() const {
  std::vector<const adouble*> values;
  for (const Term& term : terms_) values.push_back(&term.Get());
  return values;
}

Rule::Span Rule::SumSpan(const SpanOf& span_of, std::vector<Span>* spans) const {
  // The sum is linear in each value, so over the spans it takes every value between its least and its greatest.
  double low = 0.0;
  double high = 0.0;
  for (const Term& term : terms_) {
    Span span = {term.Get().value(), term.Get().value()};
    span_of(&term.Get(), span);
    if (spans != nullptr) spans->push_back(span);
    const double at_lowest = term.weight * span.lowest;
    const double at_highest = term.weight * span.highest;
    low += at_lowest < at_highest ? at_lowest : at_highest;
    high += at_lowest < at_highest ? at_highest : at_lowest;
  }
  return {low + constant_, high + constant_};
}

bool Rule::HoldsThroughout(const SpanOf& span_of) const {
  const Span sums = SumSpan(span_of, nullptr);
  // The range is one interval: it holds every sum between two it holds.
  if (side_ != Side::kOutside) return range_.Holds(sums.lowest) && range_.Holds(sums.highest);
  return sums.lowest <= sums.highest && !range_.HoldsSomeValueBetween(sums.lowest, sums.highest);
}

bool Rule::CanHold(const SpanOf& span_of, std::vector<double>* nearest) const {
  std::vector<Span> spans;
  const Span sums = SumSpan(span_of, &spans);
  const double low = sums.lowest;
  const double high = sums.highest;

  bool holds = false;
  if (side_ != Side::kOutside) {
    holds = range_.HoldsSomeValueBetween(low, high);
  } else {
    holds = low <= high && !(range_.Holds(low) && range_.Holds(high));
  }
  if (holds || nearest == nullptr) return holds;

  // The accepted sums lie above every sum the spans give, or below them: each value goes to the end of its span
  // that takes the sum closest to them.
  const bool raise = side_ != Side::kOutside && range_.lower() >= high;
  nearest->clear();
  for (std::size_t i = 0; i < terms_.size(); ++i) {
    const bool to_highest = raise == (terms_[i].weight > 0.0);
    nearest->push_back(to_highest ? spans[i].highest : spans[i].lowest);
  }
  return false;
}

std::string Rule::location() const {
  if (parameters_ == nullptr) LOG_CODE_ERROR() << "The rule at " << keyword_ << " belongs to no object";
  return parameters_->location(keyword_);
}

std::string Rule::Statement() const { return location() + words_(); }

}  // namespace base
}  // namespace korvel
