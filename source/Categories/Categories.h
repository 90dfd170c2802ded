// The registry of the categories of fish from the @categories block, and the expansion of
// short-hand category lists into category labels.
#ifndef KORVEL_CATEGORIES_CATEGORIES_H_
#define KORVEL_CATEGORIES_CATEGORIES_H_

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BaseClasses/Object.h"
#include "ParameterList/Parameters/Parameter.h"

namespace korvel {

class AgeSize;

class Categories : public base::Object {
 public:
  static const std::shared_ptr<Categories>& Instance();
  Categories();
  ~Categories() override = default;

  // Reads the block and gives every category the model's years and ages.
  void Validate();
  // Resolves the age-size labels given by "age_sizes".
  void Build();
  // Empties the parameter values and everything validation and building filled.
  void Clear();

  // True for a label that names one category exactly; a collection is not one.
  bool IsValid(const std::string& label) const;
  // The first of labels that names no category (a collection names none), or null when every one names one.
  const std::string* FirstInvalid(const std::vector<std::string>& labels) const;
  // The first category that a "+" collection of labels names twice, or the first collection (a single category is
  // one) that labels name a second time, in any order of its categories; none when there is no such repeat.
  static std::optional<std::string> FirstRepeated(const std::vector<std::string>& labels);
  // Ends the run, at the line of source, on such a repeat: a process would age, move or remove the category's fish
  // twice over, and an observation or a derived quantity count them twice.
  static void RefuseRepeats(const std::vector<std::string>& labels, const parameterlist::Parameter& source);
  bool IsCombined(const std::string& label) const;
  // The number of "+"-separated pieces of a collection label.
  unsigned GetCollectionSize(const std::string& label) const;
  // One short-hand value as one label, several blank-separated labels or one collection.
  std::string GetCategoryLabels(const std::string& value, const parameterlist::Parameter& source) const;
  // Every value of a parameter expanded in turn, each result split into single labels.
  std::vector<std::string> ExpandCategoryLabels(const std::vector<std::string>& values,
                                                const parameterlist::Parameter& source) const;

  // The years every category exists in: start_year to final_year, continued to
  // projection_final_year in a projection run so that the population is projected too.
  static std::vector<unsigned> RunYears();

  const std::vector<std::string>& category_names() const { return category_names_; }
  // True when "age_sizes" assigned an age size to every category.
  bool HasAgeSizes() const { return !age_sizes_.empty(); }
  unsigned min_age(const std::string& category_name) const;
  unsigned max_age(const std::string& category_name) const;
  std::vector<unsigned> years(const std::string& category_name) const;
  std::shared_ptr<AgeSize> age_size(const std::string& category_name) const;

 private:
  // What the registry knows of one category.
  struct CategoryDetails {
    std::string name_;
    std::vector<unsigned> years_;
    unsigned min_age_ = 0;
    unsigned max_age_ = 0;
    std::shared_ptr<AgeSize> age_size_;
  };

  const CategoryDetails& details(const std::string& category_name) const;
  // The categories of result whose name has, at position piece, one of accepted_values.
  std::vector<std::string> FilterByPiece(const std::vector<std::string>& result, unsigned piece,
                                         const std::vector<std::string>& accepted_values, const std::string& value,
                                         const parameterlist::Parameter& source) const;

  std::string format_;
  std::vector<std::string> names_;
  std::vector<std::string> years_;
  std::vector<std::string> ages_;
  std::vector<std::string> age_sizes_;
  std::vector<std::string> category_names_;
  std::map<std::string, std::string> category_age_size_labels_;
  std::map<std::string, CategoryDetails> categories_;
};

}  // namespace korvel

#endif  // KORVEL_CATEGORIES_CATEGORIES_H_
