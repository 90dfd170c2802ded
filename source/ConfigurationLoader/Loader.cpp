#include "ConfigurationLoader/Loader.h"

#include <algorithm>
#include <boost/algorithm/string/join.hpp>
#include <boost/algorithm/string/replace.hpp>
#include <cstdint>
#include <cstdlib>

#include "ConfigurationLoader/File.h"
#include "Factory.h"
#include "Families.h"
#include "GlobalConfiguration/GlobalConfiguration.h"
#include "Query/Query.h"
#include "Utilities/ControlCharacters.h"
#include "Utilities/Logging/Logging.h"
#include "Utilities/TextFile.h"
#include "Utilities/To.h"

namespace korvel {
namespace configuration {
namespace {

// The text every message about one configuration line begins with.
std::string At(const FileLine& line) {
  return "At line " + std::to_string(line.line_number_) + " of " + line.file_name_ + ": ";
}

// The refusal of a "]" that stands before the "[" it would close, as a mistyped value can.
std::string StrayClosingBracket() {
  return "This line contains a ] that no [ opens. An inline definition is written between a [ and the ] that "
         "follows it: remove the stray ], or put its [ before it";
}

// The refusal of a line that would hold more values than any list may.
std::string TooManyValues() {
  return "A line may hold at most " + std::to_string(utilities::kMaxListValues) +
         " values, counting every value of its ranges and category lists";
}

// The block a line falls into, as messages name it.
std::string BlockNamed(const std::string& block_type, const std::string& label, const FileLine& header) {
  return "the @" + block_type + " block " + (label.empty() ? "" : label + " ") + "that begins at line " +
         std::to_string(header.line_number_) + " of " + header.file_name_;
}

// What a line that its block refuses may be: one of another block, whose header is missing. An inline block's lines
// stand on its header's line, where no header can be missing.
std::string StrayLine(const FileLine& line, const FileLine& header) {
  if (line.line_number_ == header.line_number_ && line.file_name_ == header.file_name_) return "";
  return ". A line of another block falls into this one when that block's @ line is missing or commented out";
}

bool IsTypeLine(const std::string& text) { return text.size() > 4 && text.compare(0, 4, "type") == 0; }

// Collects one line's values, refusing to grow beyond the list limit.
class ValueSink {
 public:
  explicit ValueSink(std::vector<std::string>& values) : values_(values) {}
  bool HasRoomFor(std::uint64_t count) const {
    return count <= utilities::kMaxListValues && values_.size() + count <= utilities::kMaxListValues;
  }
  void Append(const std::string& value) { values_.push_back(value); }

 private:
  std::vector<std::string>& values_;
};

// Appends every integer from first to last, counting down when first is greater.
bool ExpandRange(int first, int last, ValueSink& sink) {
  std::int64_t from = first;
  std::int64_t to = last;
  std::int64_t step = from > to ? -1 : 1;
  if (!sink.HasRoomFor(static_cast<std::uint64_t>(std::llabs(to - from)) + 1)) return false;
  // 64-bit steps, so a range ending at the largest or smallest int still stops.
  for (std::int64_t value = from;; value += step) {
    sink.Append(utilities::ToInline<std::string>(static_cast<int>(value)));
    if (value == to) break;
  }
  return true;
}

// Every combination of one alternative per "."-separated group, the first group varying fastest; false when
// there would be more than the sink has room for.
bool ExpandCategoryList(const std::string& token, const ValueSink& sink, std::vector<std::string>& result) {
  std::vector<std::vector<std::string>> groups;
  std::uint64_t combinations = 1;
  for (const std::string& group : utilities::SplitAt(token, '.')) {
    groups.push_back(utilities::SplitAt(group, ','));
    combinations *= groups.back().size();
    if (!sink.HasRoomFor(combinations)) return false;
  }

  result = groups[0];
  for (std::size_t group = 1; group < groups.size(); ++group) {
    std::vector<std::string> combined;
    combined.reserve(result.size() * groups[group].size());
    for (const std::string& alternative : groups[group]) {
      for (const std::string& entry : result) combined.push_back(entry + "." + alternative);
    }
    result.swap(combined);
  }
  return true;
}

// An inline definition's generated label and the text of the line it stands for.
struct InlineDefinition {
  std::string label;
  std::string text;
};

// The next "[" from open_from and "]" from close_from of the line, false when there is neither; one without the
// other, or a "]" before its "[", ends the run, raised for caller.
bool FindBrackets(const FileLine& line, std::size_t open_from, std::size_t close_from, std::size_t& open,
                  std::size_t& close, const utilities::logging::Origin& caller) {
  const std::string& text = line.line_;
  const std::size_t next_open = text.find('[', open_from);
  const std::size_t next_close = text.find(']', close_from);
  if (open_from > 0) {
    LOG_INFO() << "first_inline_bracket: " << next_open << "; second_inline_bracket: " << next_close;
  }
  if (next_open == std::string::npos && next_close == std::string::npos) return false;
  if (next_open == std::string::npos || next_close == std::string::npos) {
    LOG_FATAL_FOR(caller) << At(line)
                          << "This line contains either a [ or a ] but not both. This line is not in a valid format";
  }
  if (next_open > next_close) LOG_FATAL_FOR(caller) << At(line) << StrayClosingBracket();
  open = next_open;
  close = next_close;
  return true;
}

// What an inline definition between open and close is replaced by, and the text it replaces: the key before its
// "=" after the parent label, or the count of the block's unkeyed definitions, which it adds to.
InlineDefinition NameInlineDefinition(const FileLine& line, std::size_t open, std::size_t close,
                                      const std::string& parent_label, unsigned& unkeyed_count,
                                      const utilities::logging::Origin& caller) {
  const std::string& text = line.line_;
  InlineDefinition named;
  if (text[open - 1] == '=') {
    std::string before_equals = text.substr(0, open - 1);
    std::size_t space_loc = before_equals.rfind(' ');
    if (space_loc == std::string::npos) {
      LOG_FATAL_FOR(caller) << At(line) << "The inline definition " << before_equals
                            << "=[ has no keyword before it. Write the line's keyword, a space, then " << before_equals
                            << "=[...]";
    }
    named.label = parent_label + "." + before_equals.substr(space_loc + 1);
    named.text = text.substr(space_loc + 1, close - space_loc);
  } else {
    ++unkeyed_count;
    named.label = parent_label + "." + utilities::ToInline<std::string>(unkeyed_count);
    named.text = text.substr(open, close - open + 1);
  }
  return named;
}

}  // namespace

Loader::Loader() = default;

void Loader::LoadConfigFile(const std::string& override_file_name) {
  GlobalConfiguration& global_configuration = *GlobalConfiguration::Instance();
  if (!global_configuration.skip_config_file()) {
    std::string file_name = global_configuration.global_value("config_file");
    if (!override_file_name.empty()) file_name = override_file_name;
    // The name comes from the command line, where it may hold line breaks that would begin lines of their own.
    const std::string shown_name = utilities::EscapeControlCharacters(file_name);

    if (utilities::TextFile::IsNotRegular(file_name)) {
      LOG_FATAL() << "The configuration file " << shown_name
                  << " is not a regular file. Please specify a file of configuration text";
    }
    auto file = std::make_shared<File>(this);
    if (!file->OpenFile(file_name)) {
      LOG_FATAL() << "Failed to open the first configuration file: " << shown_name
                  << ". Does this file exist? Is it in the right path?";
    }
    file->Parse();
    LOG_INFO() << "file_lines_.size() == " << file_lines_.size();
    if (file_lines_.empty()) {
      LOG_FATAL() << "The configuration file " << shown_name << " is empty. Please specify a valid configuration file";
    }
  }
  ParseFileLines();
}

void Loader::AddFileLine(FileLine line) {
  std::replace(line.line_.begin(), line.line_.end(), '\t', ' ');
  File::NormaliseWhitespace(line.line_);
  file_lines_.push_back(line);
}

void Loader::ParseFileLines() {
  LOG_TRACE();
  std::vector<FileLine> block;
  for (const FileLine& file_line : file_lines_) {
    const std::string& text = file_line.line_;
    if (text.empty()) continue;
    if (text[0] == '@') {
      if (!block.empty()) ParseBlock(block);
      block.clear();
    }
    if (text.find(';') == std::string::npos) {
      block.push_back(file_line);
      continue;
    }

    // Cut at every ";" outside square brackets; a "]" always closes, brackets are not counted.
    FileLine piece = file_line;
    piece.line_.clear();
    bool in_brackets = false;
    for (char c : text) {
      if (c == '[') in_brackets = true;
      if (c == ']') in_brackets = false;
      if (c == ';' && !in_brackets) {
        block.push_back(piece);
        piece.line_.clear();
      } else {
        piece.line_.push_back(c);
      }
    }
    block.push_back(piece);
  }
  ParseBlock(block);
}

void Loader::ParseBlock(const std::vector<FileLine>& lines) {
  LOG_TRACE();
  if (lines.empty()) LOG_CODE_ERROR() << "block.size() == 0";
  Block block = ReadHeader(lines, KORVEL_CALLER());
  CreateObject(block);
  // The type lines first: a second one, most likely the line of another block whose header is missing or commented
  // out, is then refused at its own line, before this block's lines are read against a type they may not fit.
  for (const FileLine& record : lines) {
    if (IsTypeLine(record.line_)) ParseLine(record, block);
  }
  for (const FileLine& record : lines) {
    if (!record.line_.empty() && record.line_[0] != '@' && !IsTypeLine(record.line_)) ParseLine(record, block);
  }
}

Loader::Block Loader::ReadHeader(const std::vector<FileLine>& lines, const utilities::logging::Origin& caller) const {
  const FileLine& header = lines[0];
  // The lines before the first "@" line belong to no block. The first of them with any text is named: the header
  // is empty where the file begins with ";".
  if (header.line_.empty() || header.line_[0] != '@') {
    auto named = std::find_if(lines.begin(), lines.end(), [](const FileLine& line) { return !line.line_.empty(); });
    const FileLine& first = named == lines.end() ? header : *named;
    LOG_FATAL_FOR(caller)
        << At(first) << "The line '" << first.line_
        << "' comes before the first block. A block begins with a line of @ and its object type (@model, "
           "say), and the lines after it up to the next block belong to it. "
        << Query::ObjectTypesSentence();
  }
  std::vector<std::string> header_words = utilities::SplitAt(header.line_, ' ');
  if (header_words.size() > 2) {
    LOG_FATAL_FOR(caller)
        << At(header)
        << "The block's label cannot have a space or tab in it. Please use alphanumeric characters and "
           "underscores only";
  }
  Block block;
  block.origin = caller;
  block.header = &header;
  block.type_line = &header;
  block.typed_type = header_words[0].substr(1);
  block.type = utilities::ToLowercase(block.typed_type);
  block.label = header_words.size() == 2 ? header_words[1] : "";

  // Without a type line, a family that refuses the missing type does so at the block's header.
  block.type_location = At(header);
  for (const FileLine& line : lines) {
    if (!IsTypeLine(line.line_)) continue;
    std::vector<std::string> words = utilities::SplitAt(line.line_, ' ');
    if (words.size() != 2) LOG_FATAL_FOR(caller) << At(line) << "No valid value was specified as the type";
    block.typed_sub_type = words[1];
    block.type_line = &line;
    block.type_location = At(line);
  }
  block.sub_type = utilities::ToLowercase(block.typed_sub_type);
  return block;
}

void Loader::CreateObject(Block& block) {
  const FileLine& header = *block.header;
  // A label already taken is the likelier fault of a block that its type then refuses: lines meant for the earlier
  // block, given a header of their own.
  if (!block.label.empty()) ClaimLabel(block.type, block.label, header);
  block.object = object_creator_ ? object_creator_(block.type, block.sub_type)
                                 : Factory::CreateForBlock(block.type, block.sub_type, block.type_location);
  if (!block.object) {
    if (Families::Owning(block.type) == nullptr)
      LOG_FATAL_FOR(block.origin) << At(header) << "Block @" << block.typed_type << " is invalid. "
                                  << Query::ObjectTypesSentence();
    if (block.typed_sub_type.empty()) {
      LOG_FATAL_FOR(block.origin) << At(header) << "The @" << block.type << " block needs a type line. "
                                  << Query::SubTypesSentence(block.type);
    }
    // A type line of another kind of block has most likely fallen into this one.
    const std::string other_blocks = Query::OtherBlocksTaking(block.sub_type, block.type);
    LOG_FATAL_FOR(block.origin) << block.type_location << "Type " << block.typed_sub_type << " is invalid for "
                                << BlockNamed(block.type, block.label, header) << ". "
                                << Query::SubTypesSentence(block.type)
                                << (other_blocks.empty() ? ""
                                                         : ". " + block.sub_type + " is a type of " + other_blocks +
                                                               " blocks" + StrayLine(*block.type_line, header));
  }

  ParameterList& parameters = block.object->parameters();
  if (!block.label.empty()) {
    if (!parameters.Add("label", block.label, header.file_name_, header.line_number_))
      LOG_FATAL_FOR(block.origin) << At(header) << "The block @" << block.type << " does not support having a label";
  }

  block.object->set_block_type(block.type);
  parameters.set_defining_file_name(header.file_name_);
  parameters.set_defining_line_number(header.line_number_);
}

void Loader::ParseLine(const FileLine& record, Block& block) {
  FileLine line;
  std::vector<std::string> words = LineWords(record, block, line);
  std::string name = utilities::ToLowercase(words[0]);
  std::vector<std::string> values(words.begin() + 1, words.end());
  if (name != "parameter") ExpandLineOperators(line, values, block);

  if (block.in_table)
    ReadTableLine(line, words, block);
  else if (name == "table")
    OpenTable(line, words, block);
  else
    AddParameter(line, name, values, block);
}

std::vector<std::string> Loader::LineWords(const FileLine& record, Block& block, FileLine& line) {
  // Every space starts one more value, so an overlong list is refused before it is split and copied.
  if (static_cast<std::size_t>(std::count(record.line_.begin(), record.line_.end(), ' ')) > utilities::kMaxListValues)
    LOG_FATAL_FOR(block.origin) << At(record) << TooManyValues();
  line = record;
  HandleInlineDefinitions(line, block.label.empty() ? block.type : block.label, block.unkeyed_count);
  return utilities::SplitAt(line.line_, ' ');
}

void Loader::ExpandLineOperators(const FileLine& line, std::vector<std::string>& values, const Block& block) {
  std::string faulty_value;
  switch (ExpandOperators(values, faulty_value)) {
    case OperatorsFault::kNone:
      break;
    case OperatorsFault::kRangeEndNotInteger:
      LOG_FATAL_FOR(block.origin)
          << At(line)
          << "Line could not be processed properly for operators(+ , -). Please check the format of your line";
      break;
    case OperatorsFault::kRangeTooLarge:
      LOG_FATAL_FOR(block.origin) << At(line) << "The range " << faulty_value << " is too large. " << TooManyValues();
      break;
    case OperatorsFault::kCategoryListTooLarge:
      LOG_FATAL_FOR(block.origin) << At(line) << "The category list " << faulty_value << " is too large. "
                                  << TooManyValues();
      break;
    case OperatorsFault::kTooManyValues:
      LOG_FATAL_FOR(block.origin) << At(line) << TooManyValues();
      break;
  }
}

void Loader::ReadTableLine(const FileLine& line, const std::vector<std::string>& words, Block& block) {
  if (block.table_columns_missing) {
    current_table_->AddColumns(words);
    block.table_columns_missing = false;
    return;
  }
  if (utilities::ToLowercase(words[0]) == "end_table") {
    if (words.size() != 1) LOG_FATAL_FOR(block.origin) << At(line) << "end_table cannot contain any extra values";
    current_table_.reset();
    block.in_table = false;
    return;
  }
  if (words.size() != current_table_->columns().size()) {
    LOG_FATAL_FOR(block.origin) << At(line) << "Table data does not contain the correct number of columns. Expected ("
                                << current_table_->columns().size() << ") : Actual (" << words.size() << ")";
  }
  current_table_->AddRow(words);
}

void Loader::OpenTable(const FileLine& line, const std::vector<std::string>& words, Block& block) {
  if (words.size() != 2) {
    LOG_FATAL_FOR(block.origin)
        << At(line)
        << "table parameter requires a valid label. Please use alphanumeric characters and underscores only";
  }
  std::string table_label = utilities::ToLowercase(words[1]);
  std::shared_ptr<parameters::Table> table = block.object->parameters().GetTable(table_label);
  if (!table) LOG_FATAL_FOR(block.origin) << At(line) << "Table '" << table_label << "' is not supported";
  // A second definition would append its rows to the first one's under other column names.
  if (!table->columns().empty()) {
    LOG_FATAL_FOR(block.origin) << At(line) << "Table '" << table_label << "' for object " << block.type
                                << " was already specified at line " << table->line_number() << " of "
                                << table->file_name();
  }
  current_table_ = table;
  current_table_->set_file_name(line.file_name_);
  current_table_->set_line_number(line.line_number_);
  block.in_table = true;
  block.table_columns_missing = true;
}

void Loader::AddParameter(const FileLine& line, const std::string& name, const std::vector<std::string>& values,
                          const Block& block) {
  ParameterList& parameters = block.object->parameters();
  ParameterList::ParameterPtr parameter = parameters.Get(name);
  if (!parameter) {
    LOG_FATAL_FOR(block.origin) << At(line) << "Parameter '" << name << "' is not supported by "
                                << BlockNamed(block.type, block.label, *block.header) << ". "
                                << Query::KeywordsSentence(*block.object, block.type, block.sub_type)
                                << StrayLine(line, *block.header);
  }
  if (!parameter->values().empty()) {
    LOG_FATAL_FOR(block.origin) << At(line) << "Parameter '" << name << "' for object " << block.type
                                << " was already specified at line " << parameter->line_number() << " of "
                                << parameter->file_name() << ", in "
                                << BlockNamed(block.type, block.label, *block.header) << StrayLine(line, *block.header);
  }
  if (!parameters.Add(name, values, line.file_name_, line.line_number_)) {
    LOG_FATAL_FOR(block.origin) << At(line) << "Could not add parameter '" << name << "' to block '" << block.type
                                << "'. Parameter is not supported";
  }
}

void Loader::ClaimLabel(const std::string& block_type, const std::string& label, const FileLine& header) {
  // Every block of the single model, categories and MCMC settings fills the one object, and a likelihood block
  // belongs to nobody, so their labels name no block of their own.
  const Family* family = Families::Owning(block_type);
  if (family == nullptr || !family->labels_name_one_block) return;
  auto claimed = labelled_blocks_.emplace(std::make_pair(family, label), LabelledBlock{block_type, header});
  if (claimed.second) return;
  const LabelledBlock& first = claimed.first->second;
  LOG_FATAL() << At(header) << "Label '" << label << "' was already given to the @" << first.block_type
              << " block at line " << first.header.line_number_ << " of " << first.header.file_name_
              << ". Two blocks of one kind cannot share a label";
}

void Loader::HandleInlineDefinitions(FileLine& line, const std::string& parent_label, unsigned& unkeyed_count) {
  // Positions refer to the text as it was given; the definitions are replaced only at the end.
  const std::string text = line.line_;
  std::size_t open = 0;
  std::size_t close = 0;
  if (!FindBrackets(line, 0, 0, open, close, KORVEL_CALLER())) return;
  if (open <= 1) LOG_FATAL() << At(line) << "You cannot start the line with an inline definition [ operator";

  std::vector<std::pair<std::string, std::string>> replacements;  // definition text, generated label
  do {
    std::size_t first_space = text.find(' ');
    if (first_space == std::string::npos) {
      LOG_FATAL() << At(line)
                  << "This line contains no space characters so we cannot determine the label for the inline "
                     "definition";
    }
    const InlineDefinition named =
        NameInlineDefinition(line, open, close, parent_label, unkeyed_count, KORVEL_CALLER());
    LOG_INFO() << "Inline definition label: " << named.label << " | full definition: " << named.text;

    // Brackets without any "=" are a value that merely contains brackets, not a definition.
    if (named.text.find('=') != std::string::npos) {
      replacements.emplace_back(named.text, named.label);
      MakeInlineObject(line, text.substr(0, first_space), named.label, text.substr(open + 1, close - open - 1));
    }
    LOG_INFO() << "first_inline_bracket: " << open << "; second_inline_bracket: " << close;
  } while (FindBrackets(line, close, close + 1, open, close, KORVEL_CALLER()));

  for (const auto& replacement : replacements) {
    std::size_t found = line.line_.find(replacement.first);
    if (found != std::string::npos) line.line_.replace(found, replacement.first.size(), replacement.second);
  }
  LOG_INFO() << "Finished line replacement for inline definitions. New line: " << line.line_;
}

void Loader::MakeInlineObject(const FileLine& line, const std::string& block_type, const std::string& label,
                              const std::string& contents) {
  LOG_INFO() << "Absolute definition: " << contents;
  std::vector<FileLine> inline_block;
  inline_block.push_back(FileLine{line.file_name_, line.line_number_, "@" + block_type + " " + label});
  for (std::string item : utilities::SplitAt(contents, ';')) {
    std::replace(item.begin(), item.end(), '=', ' ');
    File::NormaliseWhitespace(item);
    inline_block.push_back(FileLine{line.file_name_, line.line_number_, item});
  }
  ParseBlock(inline_block);
}

bool Loader::HandleOperators(std::vector<std::string>& values) {
  std::string faulty_value;
  return ExpandOperators(values, faulty_value) == OperatorsFault::kNone;
}

Loader::OperatorsFault Loader::ExpandOperators(std::vector<std::string>& values, std::string& faulty_value) {
  std::string text = boost::algorithm::join(values, " ");
  values.clear();
  static const std::pair<const char*, const char*> kGlue[] = {{" +", "+"}, {"+ ", "+"}, {" .", "."}, {". ", "."},
                                                              {" ,", ","}, {", ", ","}, {" :", ":"}, {": ", ":"}};
  for (const auto& glue : kGlue) boost::algorithm::replace_all(text, glue.first, glue.second);

  ValueSink sink(values);
  for (const std::string& token : utilities::SplitAt(text, ' ')) {
    OperatorsFault fault = OperatorsFault::kNone;
    if (token.find(':') != std::string::npos && utilities::SplitAt(token, ':').size() == 2 &&
        token.find('e') == std::string::npos) {
      std::vector<std::string> ends = utilities::SplitAt(token, ':');
      int first = 0;
      int last = 0;
      if (!utilities::To(ends[0], first) || !utilities::To(ends[1], last))
        fault = OperatorsFault::kRangeEndNotInteger;
      else if (!ExpandRange(first, last, sink))
        fault = OperatorsFault::kRangeTooLarge;
    } else if (token.find(':') == std::string::npos && token.find(',') != std::string::npos &&
               token.find('.') != std::string::npos) {
      std::vector<std::string> entries;
      if (!ExpandCategoryList(token, sink, entries)) fault = OperatorsFault::kCategoryListTooLarge;
      for (const std::string& entry : entries) {
        LOG_INFO() << "Adding: " << entry << " as a list item when splitting up a category list";
        sink.Append(entry);
      }
    } else if (sink.HasRoomFor(1)) {
      sink.Append(token);
    } else {
      fault = OperatorsFault::kTooManyValues;
    }
    if (fault != OperatorsFault::kNone) {
      values.clear();
      faulty_value = token;
      return fault;
    }
  }
  return OperatorsFault::kNone;
}

}  // namespace configuration
}  // namespace korvel
