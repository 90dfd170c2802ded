// What the hand-written models that the benchmarks set beside korvel share: the configuration file read as blocks,
// so that each reads its data and start values from the file that korvel loads, and the log-gamma function of the
// multinomial likelihood.
#ifndef KORVEL_BENCH_HANDWRITTEN_H_
#define KORVEL_BENCH_HANDWRITTEN_H_

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Likelihoods/Likelihood.h"

namespace korvel {
namespace bench {

// A configuration file as blocks of keyword lines, enough for a hand-written model to read its data and start
// values from the same file that korvel loads: "#" comments, "@type label" headers, "a:b" ranges of whole numbers.
// Blocks are known by type and label together, since a label names one block of each type.
class Blocks {
 public:
  explicit Blocks(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    Key key;
    while (std::getline(file, line)) {
      line = line.substr(0, line.find('#'));
      std::istringstream words(line);
      std::string keyword;
      if (!(words >> keyword)) continue;
      if (keyword[0] == '@') {
        key = {keyword.substr(1), ""};
        words >> key.second;
        labels_[key.first].push_back(key.second);
        continue;
      }
      std::vector<std::string>& values = blocks_[key][keyword];
      for (std::string value; words >> value;) values.push_back(value);
    }
  }
  // The labels of the blocks of a type, in the order of the file.
  const std::vector<std::string>& Labels(const std::string& type) const { return Find(labels_, type); }
  const std::vector<std::string>& Values(const std::string& type, const std::string& label,
                                         const std::string& keyword) const {
    auto block = blocks_.find({type, label});
    if (block == blocks_.end()) return None();
    return Find(block->second, keyword);
  }
  // The first value of the keyword, or the empty text.
  std::string Text(const std::string& type, const std::string& label, const std::string& keyword) const {
    const std::vector<std::string>& values = Values(type, label, keyword);
    return values.empty() ? std::string() : values[0];
  }
  double Number(const std::string& type, const std::string& label, const std::string& keyword,
                double fallback = 0.0) const {
    const std::vector<std::string>& values = Values(type, label, keyword);
    return values.empty() ? fallback : std::stod(values[0]);
  }
  std::vector<double> Numbers(const std::string& type, const std::string& label, const std::string& keyword) const {
    std::vector<double> result;
    for (const std::string& value : Values(type, label, keyword)) result.push_back(std::stod(value));
    return result;
  }
  std::vector<unsigned> WholeNumbers(const std::string& type, const std::string& label,
                                     const std::string& keyword) const {
    std::vector<unsigned> result;
    for (const std::string& value : Values(type, label, keyword)) Expand(value, result);
    return result;
  }
  // "a:b" as every whole number from a to b, "a,b" as a and b.
  static void Expand(const std::string& text, std::vector<unsigned>& result) {
    std::istringstream pieces(text);
    for (std::string piece; std::getline(pieces, piece, ',');) {
      std::size_t separator = piece.find(':');
      unsigned first = std::stoul(piece.substr(0, separator));
      unsigned last = separator == std::string::npos ? first : std::stoul(piece.substr(separator + 1));
      for (unsigned value = first; value <= last; ++value) result.push_back(value);
    }
  }

 private:
  using Key = std::pair<std::string, std::string>;
  static const std::vector<std::string>& None() {
    static const std::vector<std::string> none;
    return none;
  }
  static const std::vector<std::string>& Find(const std::map<std::string, std::vector<std::string>>& map,
                                              const std::string& key) {
    auto found = map.find(key);
    return found == map.end() ? None() : found->second;
  }
  std::map<Key, std::map<std::string, std::vector<std::string>>> blocks_;
  std::map<std::string, std::vector<std::string>> labels_;
};

// ln Gamma(x) by the multinomial likelihood's own series, on plain numbers: its arguments are data.
inline double LnGamma(double x) {
  struct Series : Likelihood {
    using Likelihood::LnGamma;
  };
  return Series::LnGamma(x);
}

}  // namespace bench
}  // namespace korvel

#endif  // KORVEL_BENCH_HANDWRITTEN_H_
