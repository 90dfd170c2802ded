// A map of text keys to adouble values that iterates keys in the order it first saw them.
#ifndef KORVEL_UTILITIES_ORDEREDMAP_H_
#define KORVEL_UTILITIES_ORDEREDMAP_H_

#include "Utilities/Types.h"

#include <cstddef>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace korvel {
namespace utilities {

// A key takes its position the first time the map sees it, by subscript or by lookup, so a key
// looked up before it is inserted keeps that earlier position.
class OrderedMap {
  using Entries = std::map<std::size_t, std::pair<const std::string, adouble>>;

 public:
  using value_type = std::pair<const std::string, adouble>;

  template <typename Base, typename Value>
  class Iterator {
   public:
    explicit Iterator(Base base) : base_(base) {}
    Value& operator*() const { return base_->second; }
    Value* operator->() const { return &base_->second; }
    Iterator& operator++() {
      ++base_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return base_ == other.base_; }
    bool operator!=(const Iterator& other) const { return base_ != other.base_; }

   private:
    Base base_;
  };
  using iterator = Iterator<Entries::iterator, value_type>;
  using const_iterator = Iterator<Entries::const_iterator, const value_type>;

  adouble& operator[](const std::string& key) {
    std::size_t position = Position(key);
    auto found = entries_.find(position);
    if (found == entries_.end()) found = entries_.emplace(position, value_type(key, adouble(0.0))).first;
    return found->second.second;
  }
  iterator find(const std::string& key) { return iterator(entries_.find(Position(key))); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  iterator begin() { return iterator(entries_.begin()); }
  iterator end() { return iterator(entries_.end()); }
  const_iterator begin() const { return const_iterator(entries_.begin()); }
  const_iterator end() const { return const_iterator(entries_.end()); }
  const std::vector<std::string>& keys() const { return keys_; }

 private:
  std::size_t Position(const std::string& key) {
    auto found = positions_.find(key);
    if (found != positions_.end()) return found->second;
    keys_.push_back(key);
    positions_.emplace(key, keys_.size() - 1);
    return keys_.size() - 1;
  }

  std::vector<std::string> keys_;
  std::unordered_map<std::string, std::size_t> positions_;
  Entries entries_;
};

}  // namespace utilities
}  // namespace korvel

#endif  // KORVEL_UTILITIES_ORDEREDMAP_H_
