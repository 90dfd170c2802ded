// One list per year over a run of consecutive years, reached from a year by one subtraction;
// every year outside the run reads as the same empty list.
#ifndef KORVEL_PARTITION_ACCESSORS_YEARLISTS_H_
#define KORVEL_PARTITION_ACCESSORS_YEARLISTS_H_

#include <cstddef>
#include <map>
#include <vector>

namespace korvel {
namespace partition {
namespace accessors {

template <typename List>
class YearLists {
 public:
  // Covers every year from the first to the last of years (ascending and consecutive), each
  // with an empty list; lists of years already covered are kept.
  void Cover(const std::vector<unsigned>& years) {
    if (!years.empty()) Cover(years.front(), years.back());
  }

  // The list of one year, made when the year has none yet; for filling the lists while building.
  // A year far from the others (a typing slip such as 20001) is kept apart, so that it does not
  // stretch the run over thousands of years.
  List& Extend(unsigned year) {
    if (lists_.empty() || Span(year) <= kMaxSpan) {
      Cover(year, year);
      return lists_[static_cast<std::size_t>(year - first_year_)];
    }
    return far_[year];
  }

  // The list of the year, or the shared empty list when the year is not covered. Callers only
  // add to the lists of covered years, so the empty list stays empty.
  List& operator[](unsigned year) {
    // A year before the first wraps round to a large index, so one comparison checks both ends.
    std::size_t index = static_cast<unsigned>(year - first_year_);
    if (index < lists_.size()) return lists_[index];
    return far_.empty() ? empty_ : FarList(year);
  }
  const List& operator[](unsigned year) const { return const_cast<YearLists&>(*this)[year]; }

 private:
  static constexpr std::size_t kMaxSpan = 10000;

  void Cover(unsigned first, unsigned last) {
    if (lists_.empty()) {
      first_year_ = first;
      lists_.resize(static_cast<std::size_t>(last - first) + 1);
      return;
    }
    if (first < first_year_) {
      lists_.insert(lists_.begin(), first_year_ - first, List());
      first_year_ = first;
    }
    if (static_cast<std::size_t>(last - first_year_) >= lists_.size())
      lists_.resize(static_cast<std::size_t>(last - first_year_) + 1);
  }
  // How many years the run would cover once it holds the year.
  std::size_t Span(unsigned year) const {
    const unsigned last = first_year_ + static_cast<unsigned>(lists_.size()) - 1;
    if (year < first_year_) return static_cast<std::size_t>(last - year) + 1;
    if (year > last) return static_cast<std::size_t>(year - first_year_) + 1;
    return lists_.size();
  }
  List& FarList(unsigned year) {
    auto found = far_.find(year);
    return found == far_.end() ? empty_ : found->second;
  }

  unsigned first_year_ = 0;
  std::vector<List> lists_;
  // Years given far outside the run; looked at only for a year outside it, and only when any.
  std::map<unsigned, List> far_;
  List empty_;
};

}  // namespace accessors
}  // namespace partition
}  // namespace korvel

#endif  // KORVEL_PARTITION_ACCESSORS_YEARLISTS_H_
