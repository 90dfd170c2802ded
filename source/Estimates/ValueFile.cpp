/*
 * Loads a table of estimate values and writes a chosen row into the estimates' targets. Load reads
 * line by line: passed-over lines are skipped, the first kept line becomes the column names, which
 * TakeColumns matches to enabled estimates, and each later line is read value by value by
 * ReadValue, then checked as a whole by RefuseRowThatBreaksARule before it is stored with its line
 * number. columns_, rows_ and row_lines_ stay parallel: each row lines up with columns_, and
 * row_lines_ has one entry per row. Apply then writes a stored row straight into the targets, so
 * Load must have succeeded and the estimates must still exist.
 */
#include "Estimates/ValueFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>

#include "Estimates/BlockRules.h"
#include "Estimates/Estimate.h"
#include "Estimates/Manager.h"
#include "ObjectsFinder/ObjectsFinder.h"
#include "Utilities/ControlCharacters.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/TextFile.h"
#include "Utilities/To.h"

namespace korvel {
namespace estimates {

namespace {

// Splits on any whitespace, so tabs and runs of spaces separate alike, and a line of only spaces
// gives no words.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream stream(line);
  std::string word;
  while (stream >> word) words.push_back(word);
  return words;
}

// The lines the report writes around its table.
bool PassedOver(const std::vector<std::string>& words) {
  // "[fit]" alone is passed over, but "[fit] 1" has two words and is read as names or values; "[]"
  // passes too.
  if (words.empty()) return true;
  if (words.size() != 1) return false;
  const std::string& word = words[0];
  return word == "*end" || (word.size() >= 2 && word.front() == '[' && word.back() == ']');
}

// Line numbers count from 1, since Load increments its count before the first use.
std::string At(unsigned line, const std::string& file_name) {
  return "At line " + std::to_string(line) + " of file " + file_name + ": ";
}

// Six significant digits, as the estimate_value report wrote its values before it wrote them whole.
std::string SixDigits(double value) {
  // The default stream precision is 6 significant digits: 0.123456789 gives "0.123457" and 1234567
  // gives "1.23457e+06".
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

void ValueFile::Load(const std::string& file_name) {
  // The name comes from the command line, where it may hold line breaks that would begin lines of their own.
  const std::string shown_name = utilities::EscapeControlCharacters(file_name);
  // Clearing first lets Load be called again without mixing an earlier file's columns or rows into
  // this one.
  columns_.clear();
  rows_.clear();
  row_lines_.clear();
  // The raw name is kept for RowText; the messages here use the escaped one.
  file_name_ = file_name;
  // Checked before opening, so a directory or device gets its own message rather than the open
  // failure.
  if (utilities::TextFile::IsNotRegular(file_name))
    LOG_FATAL() << "The estimate value file " << shown_name << " (-i) is not a regular file";
  utilities::TextFile file;
  if (!file.Open(file_name))
    LOG_FATAL() << "The estimate value file " << shown_name << " (-i) could not be opened. Does this file exist?";

  std::vector<std::string> names;
  unsigned names_line = 0;
  // Counts every line read, passed-over ones included, so messages give the file's real line.
  unsigned number = 0;
  std::string line;
  while (file.ReadLine(line)) {
    ++number;
    const std::vector<std::string> words = Words(line);
    if (PassedOver(words)) continue;
    const std::string at = At(number, shown_name);

    // names_line stays 0 until a line of names is met, since real lines count from 1.
    if (names_line == 0) {
      names_line = number;
      names = words;
      TakeColumns(names, at, KORVEL_CALLER());
      continue;
    }

    // Three names and a row of two values end the run here, citing the line of names.
    if (words.size() != names.size()) {
      LOG_FATAL() << at << "the number of values in the row (" << words.size()
                  << ") differs from the number of estimates that line " << names_line << " names (" << names.size()
                  << ")";
    }
    std::vector<double> row(words.size());
    // columns_ holds one estimate per name, since TakeColumns adds one for each name or ends the
    // run.
    for (std::size_t column = 0; column < words.size(); ++column)
      row[column] = ReadValue(words[column], names[column], *columns_[column], at, KORVEL_CALLER());
    // Each value has passed its own checks first, so the rule check sees only values within each
    // estimate's bounds.
    RefuseRowThatBreaksARule(row, words, names, at, KORVEL_CALLER());
    rows_.push_back(row);
    row_lines_.push_back(number);
  }
  if (file.bad()) LOG_FATAL() << "The estimate value file " << shown_name << " (-i) could not be read";
  // A file of only passed-over lines, or of none, gets this message; names with no rows get the
  // next.
  if (names_line == 0)
    LOG_FATAL() << "The estimate value file " << shown_name << " (-i) holds no line of estimate names";
  if (rows_.empty()) {
    LOG_FATAL() << "The estimate value file " << shown_name << " (-i) holds no row of values after its names at line "
                << names_line;
  }
}

std::string ValueFile::RowText(std::size_t row) const {
  const unsigned line = row < row_lines_.size() ? row_lines_[row] : 0;
  return "the estimate values at line " + std::to_string(line) + " of file " + file_name_ + " (-i)";
}

void ValueFile::TakeColumns(const std::vector<std::string>& names, const std::string& at,
                            const utilities::logging::Origin& caller) {
  // Only enabled estimates can be columns, in the manager's order; that order decides which
  // estimate of a shared name a column takes.
  const std::vector<std::shared_ptr<Estimate>> enabled = Manager::Instance().GetEnabled();
  std::vector<std::string> enabled_names;
  for (const std::shared_ptr<Estimate>& estimate : enabled)
    enabled_names.push_back(ObjectsFinder::CanonicalName(estimate->parameter()));
  // Marks the enabled estimates that already have a column.
  std::vector<bool> taken(enabled.size(), false);
  // Several estimates of one block may share a name; each time the name comes it takes the next of them.
  for (const std::string& written_name : names) {
    const std::string name = ObjectsFinder::CanonicalName(written_name);
    std::size_t found = 0;
    while (found < enabled.size() && (taken[found] || enabled_names[found] != name)) ++found;
    if (found == enabled.size()) {
      // Counting the name tells a name that no enabled estimate has from one given more often than
      // it has estimates; the first message ends the run, so the second comes only when the count
      // is not 0.
      std::size_t estimates_of_name = 0;
      for (const std::string& enabled_name : enabled_names) estimates_of_name += enabled_name == name;
      if (estimates_of_name == 0)
        LOG_FATAL_FOR(caller) << at << written_name << " is not the parameter of an enabled estimate";
      LOG_FATAL_FOR(caller) << at << written_name << " is named more often than there are enabled "
                            << "estimates of that name (" << estimates_of_name << ")";
    }
    taken[found] = true;
    columns_.push_back(enabled[found].get());
  }
}

double ValueFile::ReadValue(const std::string& word, const std::string& name, const Estimate& estimate,
                            const std::string& at, const utilities::logging::Origin& caller) {
  const std::string value_of = "the value " + word + " of " + name;
  double value = 0.0;
  // When To refuses the word, strtod tells why: a word it reads whole as infinite or nan, such as
  // "1e999", is not finite; anything else is not a number.
  if (!utilities::To(word, value)) {
    char* end = nullptr;
    const double number_read = std::strtod(word.c_str(), &end);
    if (*end == '\0' && !std::isfinite(number_read)) LOG_FATAL_FOR(caller) << at << value_of << " is not finite";
    LOG_FATAL_FOR(caller) << at << value_of << " is not a number";
  }
  // A value that To accepted is checked as well.
  if (!std::isfinite(value)) LOG_FATAL_FOR(caller) << at << value_of << " is not finite";

  // Empty when the value lies within the bounds; otherwise the words put after value_of.
  const std::string fault = estimate.BoundsFault(value);
  // A value on a bound can come back just beyond it: a transformed estimate's bound, undone and done again, may
  // move by its last bit, and files written with six significant digits round it. Such a value is the bound.
  bool on_bound = false;
  if (!fault.empty()) {
    // Each bound is brought to the model's scale through Untransform when there is a
    // transformation, since the file's values are on that scale. A bound whose image is 5 and a
    // file value of 5.0000001 both print "5", so the value becomes 5 exactly.
    for (const adouble& bound : {estimate.lower_bound(), estimate.upper_bound()}) {
      const double image =
          estimate.transformation() ? estimate.transformation()->Untransform(bound).value() : bound.value();
      // !on_bound keeps the lower bound when both bounds print alike.
      if (!on_bound && SixDigits(image) == SixDigits(value)) {
        value = image;
        on_bound = true;
      }
    }
  }
  // The bounds lie inside the range, so only a value outside them can be outside it too; the range says why.
  if (const std::string* refusal = estimate.range().Refusal(value))
    LOG_FATAL_FOR(caller) << at << value_of << " " << *refusal;
  // A value snapped onto a bound passes; the range check above ran on the snapped value.
  if (!fault.empty() && !on_bound) LOG_FATAL_FOR(caller) << at << value_of << fault;
  return value;
}

void ValueFile::RefuseRowThatBreaksARule(const std::vector<double>& row, const std::vector<std::string>& words,
                                         const std::vector<std::string>& names, const std::string& at,
                                         const utilities::logging::Origin& caller) const {
  // The row's values are judged together, each written into its target for the time of the check.
  std::vector<TriedValue> tried;
  for (std::size_t column = 0; column < columns_.size(); ++column)
    tried.push_back({columns_[column]->target(), row[column]});
  const BrokenRule broken = AtTriedValues(
      tried, [this] { return FirstBrokenRule(std::vector<const Estimate*>(columns_.begin(), columns_.end())); });
  if (broken.rule == nullptr) return;

  std::string values;
  // Only the columns among the broken rule's estimates are listed, in column order and joined by "
  // and ", as in "0.3 of a and 0.8 of b".
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    if (std::find(broken.estimates.begin(), broken.estimates.end(), columns_[column]) == broken.estimates.end())
      continue;
    values += std::string(values.empty() ? "" : " and ") + words[column] + " of " + names[column];
  }
  // Picks singular or plural wording by how many estimates the broken rule involves.
  const bool several = broken.estimates.size() > 1;
  LOG_FATAL_FOR(caller) << at << (several ? "the values " : "the value ") << values
                        << (several ? " are refused by their block: " : " is refused by its block: ")
                        << broken.statement;
}

void ValueFile::Apply(std::size_t row) const {
  // A row at or past row_count is reported as a fault of the program, not of the file.
  if (row >= rows_.size()) LOG_CODE_ERROR() << "The estimate values have no row " << row;
  // The stored values go into the targets as they are, with no transformation and no further
  // checks.
  for (std::size_t column = 0; column < columns_.size(); ++column) *columns_[column]->target() = rows_[row][column];
}

}  // namespace estimates
}  // namespace korvel
