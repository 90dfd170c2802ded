// One list per year over a run of consecutive years, reached from a year by one subtraction;
// every year outside the run reads as the same empty list.
#ifndef KORVEL_PARTITION_ACCESSORS_YEARLISTS_H_
#define KORVEL_PARTITION_ACCESSORS_YEARLISTS_H_

#include <cstddef>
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
    if (years.empty()) return;
    unsigned first = years.front();
    unsigned last = years.back();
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

  // The list of the year, or the shared empty list when the year is not covered. Callers only
  // add to the lists of covered years, so the empty list stays empty.
  List& operator[](unsigned year) {
    // A year before the first wraps round to a large index, so one comparison checks both ends.
    std::size_t index = static_cast<unsigned>(year - first_year_);
    return index < lists_.size() ? lists_[index] : empty_;
  }

 private:
  unsigned first_year_ = 0;
  std::vector<List> lists_;
  List empty_;
};

}  // namespace accessors
}  // namespace partition
}  // namespace korvel

#endif  // KORVEL_PARTITION_ACCESSORS_YEARLISTS_H_
