/*
 * Reads the one categories block and turns its names into per-category details that span every run
 * year and the model's age range. It also expands the short-hand category syntax that other blocks
 * use. Validate fills the ordered name list, the name-to-details map and the name-to-age-size
 * label map. Build then resolves those labels to age-size objects, and lookups need both to have
 * run. Instance gives the single shared object, and Clear empties every field so the block can be
 * read again. Expansion filters the ordered name list, so each result keeps the order of the names
 * line.
 */
#include "Categories/Categories.h"

#include <algorithm>
#include <set>
#include <utility>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/join.hpp>
#include <boost/algorithm/string/predicate.hpp>
#include <boost/algorithm/string/split.hpp>

#include "AgeSizes/AgeSize.h"
#include "AgeSizes/Manager.h"
#include "Model/Model.h"
#include "Model/RunMode.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Utilities/Logging/Logging.h"

namespace korvel {
namespace {

// Empty pieces are kept: "a++b" splits on + into a, an empty piece and b.
std::vector<std::string> Split(const std::string& text, const char* separators) {
  std::vector<std::string> pieces;
  boost::split(pieces, text, boost::is_any_of(separators));
  return pieces;
}

std::string WithoutCharacter(std::string text, char removed) {
  text.erase(std::remove(text.begin(), text.end(), removed), text.end());
  return text;
}

}  // namespace

const std::shared_ptr<Categories>& Categories::Instance() {
  // Created on the first call and shared afterwards, so every caller gets the same object.
  static std::shared_ptr<Categories> instance = std::make_shared<Categories>();
  return instance;
}

Categories::Categories() {
  parameters_.Bind<std::string>("format", &format_,
                                "The pieces of a category name, joined by . (sex.stage for male.immature); the "
                                "short-hand category syntax selects categories by them (stage=mature)");
  parameters_.Bind<std::string>("names", &names_,
                                "The categories of the partition, each named after format (male.immature); every list "
                                "of all categories keeps this order",
                                parameterlist::Presence::kRequired);
  parameters_.Bind<std::string>(
      "years", &years_, "Accepted and kept, but no run reads it: every category exists in every year the run models",
      parameterlist::Presence::kOptional);
  parameters_.Bind<std::string>(
      "ages", &ages_,
      "Accepted and kept, but no run reads it: every category holds the ages min_age to max_age of the model",
      parameterlist::Presence::kOptional);
  parameters_.Bind<std::string>("age_sizes", &age_sizes_,
                                "The label of the age_size block of each category, one per name in the same order; "
                                "without them every fish weighs 1, so a biomass counts fish",
                                parameterlist::Presence::kOptional);
}

// Runs from the model's start year to its final year, or to the projection's final year when a
// projection runs longer. For example, start 1990, final 2000 and projection 2010 give 21 years.
std::vector<unsigned> Categories::RunYears() {
  const std::shared_ptr<Model>& model = Model::Instance();
  unsigned last_year = model->final_year();
  if (model->run_mode() == RunMode::kProjection && model->projection_final_year() > last_year)
    last_year = model->projection_final_year();
  std::vector<unsigned> years;
  // The unsigned long long counter lets the loop end even when last_year is the largest unsigned
  // value, where an unsigned counter would wrap to 0.
  for (unsigned long long year = model->start_year(); year <= last_year; ++year)
    years.push_back(static_cast<unsigned>(year));
  return years;
}

void Categories::Validate() {
  // An empty block type is taken to mean that no categories block was read.
  if (block_type_.empty())
    LOG_FATAL() << "The @categories block is missing from the configuration file. This block is required";

  parameters_.Populate();

  // "years" and "ages" are stored but every category takes the model's years and ages.
  const std::shared_ptr<Model>& model = Model::Instance();
  std::vector<unsigned> model_years = RunYears();
  unsigned min_age = model->min_age();
  unsigned max_age = model->max_age();

  // age_sizes is all or nothing: when given, it pairs with names by position, so 3 names need
  // exactly 3 labels.
  if (!age_sizes_.empty() && age_sizes_.size() != names_.size()) {
    LOG_FATAL_P("age_sizes") << " number defined (" << age_sizes_.size() << ") must be the same as the number "
                             << " of categories defined (" << names_.size() << ")";
  }

  // A name given twice would stand twice in every list of all categories ("*"), which would then age, move or count
  // its fish twice.
  RefuseRepeats(names_, *parameters_.Get("names"));

  // Cleared first, so validating again rebuilds from the current names instead of adding to the
  // last result.
  category_names_.clear();
  category_age_size_labels_.clear();
  categories_.clear();
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const std::string& name = names_[i];
    // The label is kept by category name, and Build looks it up later.
    if (!age_sizes_.empty()) category_age_size_labels_[name] = age_sizes_[i];
    CategoryDetails details;
    details.name_ = name;
    details.years_ = model_years;
    details.min_age_ = min_age;
    details.max_age_ = max_age;
    categories_[name] = details;
    category_names_.push_back(name);
  }
}

void Categories::Build() {
  // Only categories with a label are visited, so without age_sizes every category keeps a null age
  // size, which age_size() reports as a code error.
  for (const auto& entry : category_age_size_labels_) {
    std::shared_ptr<AgeSize> found = agesizes::Manager::Instance().GetAgeSize(entry.second);
    if (!found)
      LOG_FATAL_P("age_sizes") << ObjectsFinder::NamesNo("age size", entry.second,
                                                         agesizes::Manager::Instance().labels());
    // operator[] finds an existing entry here, because Validate made one for every name that has a
    // label.
    categories_[entry.first].age_size_ = found;
  }
}

void Categories::Clear() {
  parameters_.Clear();
  format_ = "";
  names_.clear();
  years_.clear();
  ages_.clear();
  age_sizes_.clear();
  category_names_.clear();
  category_age_size_labels_.clear();
  categories_.clear();
}

bool Categories::IsValid(const std::string& label) const {
  // By the map of names, not the list: every category label of every block is checked, so a search of the list
  // would make a model of many categories quadratic to validate.
  return categories_.count(label) != 0;
}

// Returns a pointer into labels, so it is valid only while labels lives. It is null when every
// label is known, including when labels is empty.
const std::string* Categories::FirstInvalid(const std::vector<std::string>& labels) const {
  for (const std::string& label : labels) {
    if (!IsValid(label)) return &label;
  }
  return nullptr;
}

std::optional<std::string> Categories::FirstRepeated(const std::vector<std::string>& labels) {
  // Collections are compared as sets of categories: female+male is male+female. Two collections that share some
  // categories (male+female and female) are not the same: an observation may compare both.
  std::set<std::vector<std::string>> collections;
  for (const std::string& label : labels) {
    // For example, "male+female" splits and sorts to female, male.
    std::vector<std::string> categories = Split(label, "+");
    std::sort(categories.begin(), categories.end());
    // A category named twice inside one collection, such as male+male, is reported by its own name
    // before the collection is compared with the others.
    const auto twice = std::adjacent_find(categories.begin(), categories.end());
    if (twice != categories.end()) return *twice;
    // The insert fails on a collection already seen, and the label is returned as written:
    // female+male after male+female.
    if (!collections.insert(std::move(categories)).second) return label;
  }
  return std::nullopt;
}

void Categories::RefuseRepeats(const std::vector<std::string>& labels, const parameterlist::Parameter& source) {
  const std::optional<std::string> repeated = FirstRepeated(labels);
  if (!repeated) return;
  // The message says category or collection depending on whether the repeated text holds a +.
  LOG_FATAL() << source.location() << ": " << source.label() << ": the "
              << (repeated->find('+') == std::string::npos ? "category " : "collection ") << *repeated
              << " is named twice, and the block would age, move or count its fish twice over. Please name each "
                 "once";
}

// Only a + marks a collection; a label without one is a single category.
bool Categories::IsCombined(const std::string& label) const { return label.find('+') != std::string::npos; }

// Counts the pieces between + signs, empty ones included: "a+b" gives 2, "a" gives 1 and "" gives
// 1.
unsigned Categories::GetCollectionSize(const std::string& label) const {
  return static_cast<unsigned>(Split(label, "+").size());
}

std::string Categories::GetCategoryLabels(const std::string& value, const parameterlist::Parameter& source) const {
  // "*" lists every category separated by spaces, and "*+" joins them as one collection; a value
  // without = is returned as written, unchecked.
  if (value == "*+") return boost::algorithm::join(category_names_, "+");
  if (value == "*") return boost::algorithm::join(category_names_, " ");
  if (value.find('=') == std::string::npos) return value;

  std::vector<std::string> chunks = Split(value, "=");
  // Exactly one = is allowed: "sex=male=x" splits into 3 chunks and is fatal.
  if (chunks.size() != 2) {
    LOG_FATAL() << source.location() << " short-hand category string (" << value
                << ") is not in the proper format (e.g <format_chunk>=<lookup_chunk>)";
  }
  // Spaces are dropped from both sides, so "stage = mature" reads as stage=mature.
  std::string format_chunk = WithoutCharacter(chunks[0], ' ');
  std::string lookup_chunk = WithoutCharacter(chunks[1], ' ');

  // Any "+" in the lookup asks for the matches as one collection.
  std::string separator = " ";
  // Every + is removed, so "stage=mature+" looks up mature and joins the matches into one
  // collection, such as male.mature+female.mature.
  if (lookup_chunk.find('+') != std::string::npos) {
    lookup_chunk = WithoutCharacter(lookup_chunk, '+');
    separator = "+";
  }

  std::vector<std::string> result = category_names_;
  // The chunk "format", in any case, gives one lookup piece per format piece. With format
  // sex.stage, "format=male.*" keeps every male category.
  if (boost::iequals(format_chunk, "format")) {
    std::vector<std::string> format_pieces = Split(format_, ".");
    std::vector<std::string> lookup_pieces = Split(lookup_chunk, ".");
    if (format_pieces.size() != lookup_pieces.size()) {
      LOG_FATAL() << source.location() << " short-hand category string ( " << value
                  << ") does not have the correct number of sections. Expected " << format_pieces.size() << " but got "
                  << lookup_pieces.size() << ". Pieces are chunks of the string separated with a '.' character";
    }
    for (unsigned piece = 0; piece < lookup_pieces.size(); ++piece) {
      if (lookup_pieces[piece] == "*") continue;
      // Each piece may list comma-separated values, any of which passes. Each filter narrows the
      // previous result, so all pieces must match.
      result = FilterByPiece(result, piece, Split(lookup_pieces[piece], ","), value, source);
    }
    LOG_INFO() << "Full format parse of categories returned " << result.size() << " results";
  } else {
    if (lookup_chunk.find('.') != std::string::npos) {
      LOG_FATAL() << source.location() << " short-hand category string (" << value
                  << ") is not in the correct format. The lookup component (" << lookup_chunk
                  << ") cannot contain any '.' characters";
    }
    // Otherwise the chunk names one piece of the format: stage=mature with format sex.stage
    // filters on piece 1.
    std::vector<std::string> format_pieces = Split(format_, ".");
    auto position = std::find(format_pieces.begin(), format_pieces.end(), format_chunk);
    if (position == format_pieces.end()) {
      LOG_FATAL() << source.location() << " short-hand category syntax (" << value
                  << ") is using an invalid format chunk (" << format_chunk << ") for it's lookup. "
                  << "Valid format chunks must be taken from the format (" << format_ << ")";
    }
    // The chunk's position in the format is the index of the piece compared in each category name.
    unsigned piece = static_cast<unsigned>(position - format_pieces.begin());
    result = FilterByPiece(result, piece, Split(lookup_chunk, ","), value, source);
    LOG_INFO() << "Short format parse of categories returned " << result.size() << " results";
  }

  // A short-hand that matches nothing is fatal instead of expanding to an empty list.
  if (result.empty()) {
    LOG_FATAL() << source.location() << " short-hand format string (" << value
                << ") did not match any of the categories. Please check your string to ensure it's accurate";
  }
  return boost::algorithm::join(result, separator);
}

std::vector<std::string> Categories::FilterByPiece(const std::vector<std::string>& result, unsigned piece,
                                                   const std::vector<std::string>& accepted_values,
                                                   const std::string& value,
                                                   const parameterlist::Parameter& source) const {
  std::vector<std::string> kept;
  for (const std::string& category : result) {
    std::vector<std::string> name_pieces = Split(category, ".");
    // A category name with fewer dot pieces than the filtered position is fatal when a filter
    // reaches past its end.
    if (piece >= name_pieces.size()) {
      LOG_FATAL() << source.location() << " short-hand category syntax (" << value
                  << ") could not be compared to category (" << category << ") because category was malformed";
    }
    // Exact, case-sensitive match of that one piece against the accepted values.
    if (std::find(accepted_values.begin(), accepted_values.end(), name_pieces[piece]) != accepted_values.end())
      kept.push_back(category);
  }
  return kept;
}

std::vector<std::string> Categories::ExpandCategoryLabels(const std::vector<std::string>& values,
                                                          const parameterlist::Parameter& source) const {
  std::vector<std::string> labels;
  for (const std::string& value : values) {
    // Each value expands to space-separated labels that are split apart, while a + collection
    // stays one label. With names a and b, {"*", "x"} gives a, b and x.
    for (const std::string& label : Split(GetCategoryLabels(value, source), " ")) labels.push_back(label);
  }
  return labels;
}

const Categories::CategoryDetails& Categories::details(const std::string& category_name) const {
  auto found = categories_.find(category_name);
  // An unknown name is reported as a code error, not as a user error.
  if (found == categories_.end())
    LOG_CODE_ERROR() << "Could not find category_name: " << category_name << " in the list of loaded categories";
  return found->second;
}

unsigned Categories::min_age(const std::string& category_name) const { return details(category_name).min_age_; }

unsigned Categories::max_age(const std::string& category_name) const { return details(category_name).max_age_; }

// Returns a copy of the year list on each call.
std::vector<unsigned> Categories::years(const std::string& category_name) const {
  return details(category_name).years_;
}

std::shared_ptr<AgeSize> Categories::age_size(const std::string& category_name) const {
  const CategoryDetails& found = details(category_name);
  // A null age size, meaning no age_sizes were given or Build has not run, is reported as a code
  // error.
  if (!found.age_size_) LOG_CODE_ERROR() << "The age size pointer was null for category " << category_name;
  return found.age_size_;
}

}  // namespace korvel
